#pragma once

#include <QDir>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QStringList>
#include <QUrl>

namespace QMMultiMedia {

// The library's playlist player: steps through a list of local track URLs
// on top of the single-track AudioPlayer, one track after another.
class AudioListPlayer : public QObject
{
    Q_OBJECT
public:
    static AudioListPlayer* instance();

    void playList(const QList<QUrl>& urls);
    void playFolder(const QDir& folder, const QStringList& nameFilters);
    void appendList(const QList<QUrl>& urls);

    int currentPosition() const;
    // -1, an invalid URL, an empty name or a null picture while the list is
    // empty.
    int currentTrackIndex() const;
    int orderAt(int position) const;
    QList<QUrl> tracks() const;
    QUrl currentUrl() const;
    QString currentFileName() const;
    QPixmap currentCover() const;

    void play(const QString& path);
    void play();
    void stop();
    void pause();
    bool isPlaying() const;
    bool isStopped() const;
    bool isPaused() const;
    bool isMuted() const;
    double volume() const;

    void setUserFlag1(bool on);
    bool userFlag1() const;
    void setUserFlag2(bool on);
    bool userFlag2() const;

signals:
    void stopped();
    void finished();
    void nextTriggered();
    void previousTriggered();
    void listChanged();

public slots:
    void setMuted(bool mute);
    void setVolume(double volume);
    void slotPlayNext();
    void slotPlayPrevious();
    void slotPlayFromList(QUrl url);

private slots:
    void slotFinished();

private:
    AudioListPlayer();
    void rebuildOrder();
    void playTrackAt(int position);

    QList<QUrl> m_tracks;
    QList<int> m_order;
    int m_current = 0;
    bool m_userFlag1 = false;
    bool m_userFlag2 = false;
};

} // namespace QMMultiMedia
