/*
 * Saves files in a temporary folder and checks that FileSaver either puts the complete new
 * contents in place and returns an empty string, or returns a reason and leaves the earlier file
 * as it was. The helpers set up and inspect files through direct system calls, so that they do not
 * depend on the code under test. An ordinary file is replaced by a new one that takes over its
 * mode and extended attributes. A file with several hard links is rewritten in place, and a
 * symbolic link is followed to its target.
 */
#include <MTools/FileSaver.h>

#include "FullDevice.h"

#include <QtTest>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // The marker tells a file that cannot be opened from one that is empty, which would both read
    // as no bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeDirectly(const QString& path, const QByteArray& bytes)
{
    // The file is closed when this function returns, so its bytes are on view before a save
    // begins. A failed check here leaves only this helper; the calling test runs on, already
    // marked as failed.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

struct stat statOf(const QString& path)
{
    // lstat describes a link itself, not the file it leads to. On failure the mode is 0, which
    // matches no file type, so isLink answers false for a missing path.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

bool isLink(const QString& path)
{
    return S_ISLNK(statOf(path).st_mode);
}

void makeLink(const QString& target, const QString& link)
{
    // The target is stored as plain text and need not exist. A relative one is resolved from the
    // folder that holds the link.
    QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

// An access list in the kernel's form (version 2, then tag, permissions and
// id per entry): the owner may read and write, the user 65534 and the group
// may read, others nothing.
QByteArray accessList()
{
    // Entries that name no particular user carry this in place of an id; only the second entry has
    // a real one.
    const quint32 undefined = 0xFFFFFFFFu;
    struct Entry {
        quint16 tag;
        quint16 permissions;
        quint32 id;
    };
    const Entry entries[] = { { 0x01, 6, undefined }, { 0x02, 4, 65534 }, { 0x04, 4, undefined },
                              { 0x10, 4, undefined }, { 0x20, 0, undefined } };
    QByteArray value;
    const auto put = [&value](quint64 number, int bytes) {
        // The low byte goes first whatever the machine's own order, so 65534 in four bytes becomes
        // FE FF 00 00.
        for (int i = 0; i < bytes; ++i)
            value += char((number >> (8 * i)) & 0xFF);
    };
    // The whole value is 44 bytes: 4 for the version and 8 for each of the five entries.
    put(2, 4);
    for (const Entry& entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return value;
}

QMap<QByteArray, QByteArray> attributesOf(const QString& path)
{
    QMap<QByteArray, QByteArray> attributes;
    const QByteArray name = QFile::encodeName(path);
    // 65536 bytes is the most Linux returns for a list of names or for one value, so no call is
    // needed to ask for the size first.
    QByteArray list(65536, '\0');
    const ssize_t size = ::llistxattr(name.constData(), list.data(), size_t(list.size()));
    // Each name ends in a zero byte, so the split leaves an empty last part, skipped below. An
    // error gives -1, which is raised to 0 and leaves the map empty.
    for (const QByteArray& key : list.left(int(qMax<ssize_t>(size, 0))).split('\0')) {
        if (key.isEmpty())
            continue;
        QByteArray value(65536, '\0');
        const ssize_t got = ::lgetxattr(name.constData(), key.constData(), value.data(), size_t(value.size()));
        // The map sorts by name, so two results compare equal whatever order the file system lists
        // them in.
        attributes.insert(key, value.left(int(qMax<ssize_t>(got, 0))));
    }
    return attributes;
}

bool setAttribute(const QString& path, const QByteArray& name, const QByteArray& value)
{
    // Unlike the reading calls above, setxattr follows links. The flag 0 lets it create the
    // attribute or replace it.
    return ::setxattr(QFile::encodeName(path).constData(), name.constData(), value.constData(), size_t(value.size()), 0)
           == 0;
}

} // namespace

class tst_FileSaver : public QObject
{
    Q_OBJECT

private slots:
    // Every row starts in a folder of its own, so a leftover would show.
    void init()
    {
        // The new folder is made before reset deletes the old one with all its files.
        m_folderOwner.reset(new QTemporaryDir);
        QVERIFY(m_folderOwner->isValid());
        m_path = m_folder().filePath("picture.png");
    }

    void savesNewAndReplacesEarlierFile_data()
    {
        QTest::addColumn<bool>("earlierExists");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("new file") << false << QByteArray("fresh");
        QTest::newRow("over an earlier file") << true << QByteArray("replacement, longer than before");
        QTest::newRow("empty contents") << true << QByteArray();
        // That is 3145745 bytes, with the odd 17 so that the size is no multiple of a block.
        QTest::newRow("larger than any buffer") << true << QByteArray(3 * 1024 * 1024 + 17, 'x');
    }
    void savesNewAndReplacesEarlierFile()
    {
        QFETCH(bool, earlierExists);
        QFETCH(QByteArray, bytes);
        if (earlierExists)
            writeDirectly(m_path, "earlier contents of 65 bytes..................................!");
        QCOMPARE(MTools::FileSaver::save(m_path, bytes), QString());
        QCOMPARE(contentOf(m_path), bytes);
        // Hidden files are listed too, so a temporary file left behind under a dotted name would
        // show.
        QCOMPARE(QDir(m_folder().path()).entryList(QDir::Files | QDir::Hidden), QStringList {"picture.png"});
    }

    // The case Qt's own save file reports as success with an empty file:
    // the device refuses the last bytes of a small file.
    void fullDeviceKeepsEarlierFileAndSaysWhy_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("size");
        // Each row offers less room than the save needs; in the second, 36 of the 100 bytes are
        // left over.
        QTest::newRow("nothing fits") << 0 << 100;
        QTest::newRow("the last bytes do not fit") << 64 << 100;
        QTest::newRow("a large file stops midway") << 200000 << 1000000;
    }
    void fullDeviceKeepsEarlierFileAndSaysWhy()
    {
        QFETCH(int, room);
        QFETCH(int, size);
        const QByteArray earlier = "earlier contents of 65 bytes..................................!";
        writeDirectly(m_path, earlier);
        QString reason;
        {
            // The block ends the life of this object before the checks, so they run on an
            // unrestricted device. The reason is declared outside to outlive it.
            FullDevice full(rlim_t(room + 0));
            reason = MTools::FileSaver::save(m_path, QByteArray(size, 'n'));
        }
        QVERIFY(!reason.isEmpty());
        QCOMPARE(contentOf(m_path), earlier);
        QCOMPARE(QDir(m_folder().path()).entryList(QDir::Files | QDir::Hidden), QStringList {"picture.png"});
    }

    void reasonNamesTheFullDisk()
    {
        // The wording is tested here from the error number alone, as the full-device rows only ask
        // for some reason.
        QCOMPARE(MTools::FileSaver::reasonForError(ENOSPC), QString("no space left on the device"));
    }

    void failedPreparationKeepsEarlierFile()
    {
        writeDirectly(m_path, "earlier");
        // When the writer returns false, save hands back the text in its third argument. The bytes
        // already written to the device must not reach the file.
        const QString reason = MTools::FileSaver::save(
            m_path,
            [](QIODevice& device) {
                device.write("half a picture");
                return false;
            },
            "the picture could not be encoded");
        QCOMPARE(reason, QString("the picture could not be encoded"));
        QCOMPARE(contentOf(m_path), QByteArray("earlier"));
    }

    void writerFillsTheFile()
    {
        // write returns the number of bytes taken, so comparing it with 5 turns a short write into
        // a failure.
        QCOMPARE(MTools::FileSaver::save(m_path,
                                         [](QIODevice& device) { return device.write("drawn") == 5; }),
                 QString());
        QCOMPARE(contentOf(m_path), QByteArray("drawn"));
    }

    void refusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a missing folder") << "missing/picture.png";
        QTest::newRow("a named pipe") << "pipe";
        QTest::newRow("no name") << "";
    }
    void refusesWhatIsNotAFile()
    {
        QFETCH(QString, name);
        QDir(m_folder().path()).mkdir("folder");
        // Opening a pipe for writing waits until somebody reads it, so a save that did so would
        // hang here instead of failing.
        QCOMPARE(mkfifo(QFile::encodeName(m_folder().filePath("pipe")).constData(), 0600), 0);
        // With an empty name filePath would return the folder itself, and this row would repeat
        // the first.
        const QString path = name.isEmpty() ? QString() : m_folder().filePath(name);
        QVERIFY(!MTools::FileSaver::save(path, "bytes").isEmpty());
        QVERIFY(QFileInfo(m_folder().filePath("folder")).isDir());
    }

    void keepsAccessRightsOfEarlierFileAndLinks()
    {
        writeDirectly(m_path, "earlier");
        // 0600 is narrower than what new files usually get, so a replacement that did not take
        // over the mode would show.
        QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner));
        const QString link = m_folder().filePath("link.png");
        QVERIFY(QFile::link(m_path, link));
        QCOMPARE(MTools::FileSaver::save(link, "through the link"), QString());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contentOf(m_path), QByteArray("through the link"));
        struct stat info {};
        QCOMPARE(stat(QFile::encodeName(m_path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
    }

    // The mode bits decide, not only what the system would let this
    // process do: run as root, access() allows every write, and a file or
    // folder the user made read-only would be replaced.
    void refusesWhatTheUserMadeReadOnly_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only file") << 0444 << 0755 << "the file is read-only";
        QTest::newRow("readable by its owner only") << 0400 << 0755 << "the file is read-only";
        // Replacing a file changes the folder's entries, so the folder's mode counts even when the
        // file itself is writable.
        QTest::newRow("writable file in a read-only folder") << 0644 << 0555 << "the folder is read-only";
    }
    void refusesWhatTheUserMadeReadOnly()
    {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        QFETCH(QString, reason);
        const QByteArray earlier = "protected";
        writeDirectly(m_path, earlier);
        QCOMPARE(::chmod(QFile::encodeName(m_path).constData(), mode_t(fileMode)), 0);
        const QByteArray folder = QFile::encodeName(m_folder().path());
        QCOMPARE(::chmod(folder.constData(), mode_t(folderMode)), 0);
        // The answer is kept and the folder made writable again before any check. A failing check
        // returns at once, and the temporary folder could then not be emptied by an ordinary user.
        const QString told = MTools::FileSaver::save(m_path, "replaced");
        ::chmod(folder.constData(), 0755);
        QCOMPARE(told, reason);
        QCOMPARE(contentOf(m_path), earlier);
        QCOMPARE(int(statOf(m_path).st_mode & 07777), fileMode);
        QCOMPARE(QDir(m_folder().path()).entryList(QDir::Files | QDir::Hidden), QStringList {"picture.png"});
    }

    // A link is written through to the file it names or refused with a
    // reason, never replaced by a file of its own.
    void linksAreSavedThroughOrRefused_data()
    {
        QTest::addColumn<QString>("linkTarget");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("writtenFile");
        // An empty reason means the save must succeed. An empty last column means that neither
        // real file may change.
        QTest::newRow("to a file") << "real.png" << "" << "real.png";
        // The path goes from picture.png to other/second-link, which holds "real.png". That is
        // resolved inside "other", so other/real.png is written and the real.png beside
        // picture.png is not.
        QTest::newRow("to a link to a file in a folder") << "other/second-link" << "" << "other/real.png";
        QTest::newRow("to nothing") << "missing.png" << "which does not exist" << "";
        QTest::newRow("to a link to nothing") << "other/dangling" << "which does not exist" << "";
        QTest::newRow("round in a circle") << "circle-a" << "round in a circle" << "";
        // The link under test is itself picture.png, so this one names itself.
        QTest::newRow("to itself") << "picture.png" << "round in a circle" << "";
        QTest::newRow("to a folder") << "other" << "a folder has that name" << "";
        QTest::newRow("to a named pipe") << "pipe" << "not a regular file" << "";
    }
    void linksAreSavedThroughOrRefused()
    {
        QFETCH(QString, linkTarget);
        QFETCH(QString, reason);
        QFETCH(QString, writtenFile);
        const QDir folder(m_folder().path());
        // Every row gets the same set of files, links and pipe; only the target of picture.png
        // differs.
        QVERIFY(folder.mkdir("other"));
        writeDirectly(folder.filePath("real.png"), "earlier");
        writeDirectly(folder.filePath("other/real.png"), "earlier");
        makeLink("real.png", folder.filePath("other/second-link"));
        makeLink("gone.png", folder.filePath("other/dangling"));
        makeLink("circle-b", folder.filePath("circle-a"));
        makeLink("circle-a", folder.filePath("circle-b"));
        QCOMPARE(mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600), 0);
        makeLink(linkTarget, m_path);
        // QDir::System is needed to list the pipe and the links that lead nowhere. The same filter
        // after the save shows anything added or removed in the top folder.
        const QStringList before = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);

        const QString told = MTools::FileSaver::save(m_path, "through the link");
        // Only part of the message is compared, so the wording around it may change.
        QVERIFY2(reason.isEmpty() ? told.isEmpty() : told.contains(reason), qPrintable(told));
        QVERIFY(isLink(m_path));
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System), before);
        // Both files are checked in each row, which also catches a save that wrote to the wrong
        // one.
        for (const QString& file : {QString("real.png"), QString("other/real.png")})
            QCOMPARE(contentOf(folder.filePath(file)), QByteArray(file == writtenFile ? "through the link" : "earlier"));
        // A refused save must not create the file that a dangling link names.
        QVERIFY(!QFileInfo::exists(folder.filePath("missing.png")));
        QVERIFY(!QFileInfo::exists(folder.filePath("other/gone.png")));
    }

    // A file with a second name keeps it: both names see the new contents,
    // whether they grow or shrink, and a save that cannot finish leaves both
    // with the earlier ones.
    void hardLinkedFileIsWrittenInPlace_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("room");
        // A room of -1 stands for no limit; 5000 bytes are there before, so the rows both grow and
        // shrink the file.
        QTest::newRow("longer") << QByteArray(200000, 'l') << -1;
        QTest::newRow("shorter") << QByteArray("short") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("on a full device") << QByteArray(200000, 'f') << 1000;
    }
    void hardLinkedFileIsWrittenInPlace()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, room);
        const QByteArray earlier(5000, 'e');
        writeDirectly(m_path, earlier);
        QCOMPARE(::chmod(QFile::encodeName(m_path).constData(), 0640), 0);
        const QString second = m_folder().filePath("second name.png");
        QCOMPARE(::link(QFile::encodeName(m_path).constData(), QFile::encodeName(second).constData()), 0);
        // Renaming a new file over one name would give that name another inode and leave the other
        // with the old contents. An unchanged inode shows that the file was written in place.
        const ino_t inode = statOf(m_path).st_ino;

        QString told;
        {
            // With no limit the pointer stays null and the device is left alone. The block lifts
            // any limit before the files are read.
            std::unique_ptr<FullDevice> full(room >= 0 ? new FullDevice(rlim_t(room)) : nullptr);
            // The save goes through the second name, and the first must show the same result.
            told = MTools::FileSaver::save(second, bytes);
        }
        const QByteArray expected = room >= 0 ? earlier : bytes;
        QCOMPARE(told.isEmpty(), room < 0);
        QCOMPARE(contentOf(m_path), expected);
        QCOMPARE(contentOf(second), expected);
        QCOMPARE(statOf(m_path).st_ino, inode);
        QCOMPARE(statOf(second).st_ino, inode);
        QCOMPARE(int(statOf(m_path).st_nlink), 2);
        QCOMPARE(int(statOf(m_path).st_mode & 07777), 0640);
        QCOMPARE(QDir(m_folder().path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList {"picture.png", "second name.png"}));
    }

    // Run as root, a save into another user's file leaves it that user's:
    // a new file in its place would be root's, and its owner could no
    // longer write it.
    void anotherUsersFileStaysTheirs()
    {
        // Giving a file to another user needs root's rights, so the setup itself would fail for
        // anyone else.
        if (::geteuid() != 0)
            QSKIP("only root can save into another user's file");
        writeDirectly(m_path, "earlier");
        QCOMPARE(::chown(QFile::encodeName(m_path).constData(), 65534, 65534), 0);
        QCOMPARE(MTools::FileSaver::save(m_path, "root's save"), QString());
        QCOMPARE(contentOf(m_path), QByteArray("root's save"));
        // The owner and group are read after the save, since right contents alone would not reveal
        // a file that now belongs to root.
        QCOMPARE(statOf(m_path).st_uid, uid_t(65534));
        QCOMPARE(statOf(m_path).st_gid, gid_t(65534));
    }

    // The file is written under a temporary name beside it first; that
    // name must fit wherever the file's own name fits, up to the longest
    // name a folder takes.
    void savesUnderTheLongestName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("earlierExists");
        const QByteArray e = "\xC3\xA9";
        // 251 letters and ".png" make 255 bytes, so anything added to the name to form a temporary
        // one would be too long.
        QTest::newRow("255 bytes, new file") << QByteArray(251, 'n') + ".png" << false;
        QTest::newRow("255 bytes, over an earlier file") << QByteArray(251, 'o') + ".png" << true;
        QTest::newRow("248 bytes") << QByteArray(244, 'p') + ".png" << true;
        // The limit counts bytes, not characters: 127 times two plus one is 255 bytes but only 128
        // characters. Shortening such a name at an arbitrary byte could split a character.
        QTest::newRow("255 bytes of two-byte characters and one more") << e.repeated(127) + "x" << true;
        QTest::newRow("one byte") << QByteArray("a") << true;
    }
    void savesUnderTheLongestName()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, earlierExists);
        const QString path = m_folder().path() + '/' + QFile::decodeName(name);
        if (earlierExists)
            writeDirectly(path, "earlier");
        QCOMPARE(MTools::FileSaver::save(path, "saved under a long name"), QString());
        QCOMPARE(contentOf(path), QByteArray("saved under a long name"));
        QCOMPARE(QDir(m_folder().path()).entryList(QDir::Files | QDir::Hidden), QStringList{ QFile::decodeName(name) });
    }

    // What the user or the system gave the file beyond its mode (its own
    // notes, an access list for another user) stays with it over a save,
    // and an access list the folder hands new files does not come with it.
    void keepsExtendedAttributes_data()
    {
        QTest::addColumn<QByteArray>("attribute");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("folderGivesAnAccessList");
        QTest::newRow("a user attribute") << QByteArray("user.strumvale.note") << QByteArray("tuned to 432 Hz") << false;
        // An attribute with no value still differs from a missing one, because its name stays in
        // the compared map.
        QTest::newRow("an empty user attribute") << QByteArray("user.strumvale.empty") << QByteArray() << false;
        QTest::newRow("an access list") << QByteArray("system.posix_acl_access") << accessList() << false;
        // New files in such a folder inherit its access list, so the replacement starts with one
        // that the earlier file never had.
        QTest::newRow("none, in a folder that gives one")
            << QByteArray("user.strumvale.note") << QByteArray("only this") << true;
    }
    void keepsExtendedAttributes()
    {
        QFETCH(QByteArray, attribute);
        QFETCH(QByteArray, value);
        QFETCH(bool, folderGivesAnAccessList);
        writeDirectly(m_path, "earlier");
        // The mode is set before the access list, because a later chmod would alter the list. The
        // list grants 6, 4 and 0, which agrees with 0640.
        QCOMPARE(::chmod(QFile::encodeName(m_path).constData(), 0640), 0);
        if (!setAttribute(m_path, attribute, value)) {
            // errno is copied at once, as later calls may overwrite it.
            const int error = errno;
            if (error == ENOTSUP || error == EOPNOTSUPP)
                QSKIP(qPrintable("the temporary folder's file system keeps no " + attribute + " attributes"));
            QFAIL(qPrintable(QString("could not set %1: %2").arg(QString(attribute), strerror(error))));
        }
        // The folder gets its list only after the file was written, so the earlier file has not
        // inherited it.
        if (folderGivesAnAccessList
            && !setAttribute(m_folder().path(), "system.posix_acl_default", accessList()))
            QSKIP("the temporary folder's file system keeps no access lists");
        // The attributes are read back rather than taken from the row, since the system may have
        // added some of its own, and those must stay too.
        const QMap<QByteArray, QByteArray> before = attributesOf(m_path);
        const mode_t modeBefore = statOf(m_path).st_mode & 07777;
        const ino_t inode = statOf(m_path).st_ino;

        QCOMPARE(MTools::FileSaver::save(m_path, "with its attributes"), QString());
        QCOMPARE(contentOf(m_path), QByteArray("with its attributes"));
        QCOMPARE(attributesOf(m_path), before);
        QCOMPARE(statOf(m_path).st_mode & 07777, modeBefore);
        // A new file, not the old one written over: a save that failed
        // halfway would have left nothing damaged.
        QVERIFY(statOf(m_path).st_ino != inode);
        QCOMPARE(QDir(m_folder().path()).entryList(QDir::Files | QDir::Hidden), QStringList{ "picture.png" });
    }

private:
    // Valid only once init has run, as the pointer is null until then.
    QTemporaryDir& m_folder() { return *m_folderOwner; }
    // Holds the folder of the current row; deleting the object removes the folder and everything
    // in it.
    std::unique_ptr<QTemporaryDir> m_folderOwner;
    QString m_path;
};

QTEST_GUILESS_MAIN(tst_FileSaver)
#include "tst_FileSaver.moc"
