#pragma once

// A message bus of the test's own: dbus-daemon listening in a temporary
// folder, with a policy that lets any connection own any name, so a test can
// play the login manager or the file manager without touching the machine's
// buses. Gone with the object.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

class PrivateBus
{
public:
    ~PrivateBus()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(5000))
                m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    // The bus address, or an empty string (with the reason) when no bus
    // could be started.
    QString start(QString* problem)
    {
        const QString program = QStandardPaths::findExecutable("dbus-daemon");
        if (program.isEmpty()) {
            *problem = "needs dbus-daemon";
            return QString();
        }
        const QString config = m_dir.filePath("bus.conf");
        QFile file(config);
        if (!m_dir.isValid() || !file.open(QIODevice::WriteOnly)) {
            *problem = "cannot write the bus configuration";
            return QString();
        }
        file.write("<busconfig>\n"
                   "  <type>session</type>\n"
                   "  <listen>unix:dir=" + m_dir.path().toUtf8() + "</listen>\n"
                   "  <auth>EXTERNAL</auth>\n"
                   "  <policy context=\"default\">\n"
                   "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                   "    <allow eavesdrop=\"true\"/>\n"
                   "    <allow own=\"*\"/>\n"
                   "  </policy>\n"
                   "</busconfig>\n");
        file.close();
        m_daemon.start(program, {"--config-file=" + config, "--nofork", "--print-address"});
        if (!m_daemon.waitForStarted(10000) || !m_daemon.waitForReadyRead(10000)) {
            *problem = "dbus-daemon did not start";
            return QString();
        }
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
        }
        return QString::fromUtf8(m_daemon.readLine()).trimmed();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
};
