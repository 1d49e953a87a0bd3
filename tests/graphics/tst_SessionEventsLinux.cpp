// SessionEventsLinux: the login manager's sleep signal on the system bus
// and the session manager's save request arrive as Os's signals, and only
// the login manager can announce a sleep.

#include "PrivateBus.h"

#include <graphics/Os.h>
#include <graphics/SessionEventsLinux.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QtTest>

namespace {

const QString LoginPath = "/org/freedesktop/login1";
const QString LoginInterface = "org.freedesktop.login1.Manager";

// Broadcasts the signal from the given connection, so the caller chooses who appears as its
// sender. The flag is true before the sleep and false after it.
void announceSleep(QDBusConnection& connection, bool start)
{
    QDBusMessage signal = QDBusMessage::createSignal(LoginPath, LoginInterface, "PrepareForSleep");
    signal << start;
    QVERIFY(connection.send(signal));
}

} // namespace

// Hears every PrepareForSleep on the bus, whoever sends it.
class Eavesdropper : public QObject
{
    Q_OBJECT
public:
    // Shows that a signal has crossed the bus, which an empty list of Os signals could not tell.
    int heard = 0;
public slots:
    void prepareForSleep(bool) { ++heard; }
};

// All tests share one private bus and one Os, connected once in initTestCase(); only the recorded
// signals are cleared in between.
class tst_SessionEventsLinux : public QObject
{
    Q_OBJECT
private:
    PrivateBus m_bus;
    QString m_address;
    QStringList m_signals;

    // The bus handles one connection's messages in order: once this round
    // trip is back, the subscriptions made before it are in place.
    static void settle(QDBusConnection connection)
    {
        QVERIFY(connection.interface()->isServiceRegistered("org.freedesktop.DBus").value());
    }

private slots:
    void initTestCase()
    {
        QString problem;
        m_address = m_bus.start(&problem);
        if (m_address.isEmpty())
            QSKIP(qPrintable(problem));
        // Must come before the first use of systemBus(), which reads the address once and then
        // keeps its connection.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8());
        Os* os = Os::instance();
        connect(os, &Os::atSwitchToStandBy, this, [this] { m_signals << "standby"; });
        connect(os, &Os::atWakeUpFromStandBy, this, [this] { m_signals << "wake"; });
        connect(os, &Os::atUserLogout, this, [this] { m_signals << "logout"; });
    }

    void init()
    {
        m_signals.clear();
    }

    void sleepAndWakeFromLoginManager()
    {
        // A connection of its own, separate from systemBus(), so the signal really travels over
        // the bus as from another process.
        QDBusConnection login = QDBusConnection::connectToBus(m_address, "login-manager");
        QVERIFY(login.registerService("org.freedesktop.login1"));
        SessionEventsLinux events;
        QVERIFY(events.watchesSleep());
        // Without this round trip the signal could be sent before the bus knows of the
        // subscription, and would be lost.
        settle(QDBusConnection::systemBus());

        announceSleep(login, true);
        // Delivery needs the event loop, so the comparison is repeated until the signal arrives or
        // the time runs out.
        QTRY_COMPARE(m_signals, QStringList{"standby"});
        announceSleep(login, false);
        QTRY_COMPARE(m_signals, (QStringList{"standby", "wake"}));
        // The name must be given up, because the next test registers it again.
        login.unregisterService("org.freedesktop.login1");
        QDBusConnection::disconnectFromBus("login-manager");
    }

    void sleepFromAnotherProgramIsIgnored()
    {
        QDBusConnection login = QDBusConnection::connectToBus(m_address, "login-manager");
        QVERIFY(login.registerService("org.freedesktop.login1"));
        QDBusConnection impostor = QDBusConnection::connectToBus(m_address, "impostor");
        SessionEventsLinux events;
        Eavesdropper eavesdropper;
        // The empty service name accepts any sender, so the impostor is heard here too.
        QVERIFY(QDBusConnection::systemBus().connect(QString(), LoginPath, LoginInterface, "PrepareForSleep",
                                                     &eavesdropper, SLOT(prepareForSleep(bool))));
        settle(QDBusConnection::systemBus());

        announceSleep(impostor, true);
        // Once the eavesdropper has heard the signal, it has reached this process on the same
        // connection that SessionEventsLinux uses. An empty list then means it was ignored and not
        // merely late.
        QTRY_COMPARE(eavesdropper.heard, 1);
        // Delivers whatever is still queued, so a wrongly accepted signal would show up before the
        // comparison.
        QCoreApplication::processEvents();
        QCOMPARE(m_signals, QStringList());

        // The real login manager must still be heard; otherwise the silence above could come from
        // a missing subscription.
        announceSleep(login, true);
        QTRY_COMPARE(m_signals, QStringList{"standby"});
        announceSleep(login, false);
        QTRY_COMPARE(m_signals, (QStringList{"standby", "wake"}));
        login.unregisterService("org.freedesktop.login1");
        QDBusConnection::disconnectFromBus("login-manager");
        QDBusConnection::disconnectFromBus("impostor");
    }

    void sessionEndFromSessionManager()
    {
        SessionEventsLinux events;
        // Called directly, so this covers the way from the slot to the Os signal without a session
        // manager.
        events.sessionEnding();
        QCOMPARE(m_signals, QStringList{"logout"});
    }
};

QTEST_MAIN(tst_SessionEventsLinux)
#include "tst_SessionEventsLinux.moc"
