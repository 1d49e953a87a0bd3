#pragma once

// Registers a picture under a compiled-in resource path for one test, the way
// the program's photographs and key pictures are found, without committing
// binary files: the picture is written to a temporary folder and packed with
// Qt's resource compiler at test time.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>
#include <QTextStream>

class ChordTestResource
{
public:
    // resourcePath is a full ":/..." path.
    bool add(const QString& resourcePath, const QImage& image, const char* format)
    {
        if (!m_dir.isValid())
            return false;
        const QString file = m_dir.filePath(QString("picture%1.%2").arg(m_count++).arg(format));
        if (!image.save(file, format, 100))
            return false;
        QFileInfo info(resourcePath.mid(1));
        m_entries << qMakePair(info.path(), qMakePair(info.fileName(), file));
        return true;
    }

    // Packs the pictures added so far and makes them visible under ":/".
    bool registerAll()
    {
        const QString qrc = m_dir.filePath("test.qrc");
        QFile out(qrc);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        QTextStream stream(&out);
        stream << "<RCC>\n";
        for (const auto& entry : m_entries) {
            stream << "<qresource prefix=\"" << entry.first << "\"><file alias=\"" << entry.second.first
                   << "\">" << entry.second.second << "</file></qresource>\n";
        }
        stream << "</RCC>\n";
        out.close();

        m_rcc = m_dir.filePath("test.rcc");
        const QString rcc = QLibraryInfo::location(QLibraryInfo::BinariesPath) + "/rcc";
        if (QProcess::execute(rcc, {"-binary", qrc, "-o", m_rcc}) != 0)
            return false;
        m_registered = QResource::registerResource(m_rcc);
        return m_registered;
    }

    ~ChordTestResource()
    {
        if (m_registered)
            QResource::unregisterResource(m_rcc);
    }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
    QVector<QPair<QString, QPair<QString, QString>>> m_entries;
    QString m_rcc;
    bool m_registered = false;
};
