/*
 * Keeps a list of URLs, an order list of indexes into it and a current position, and hands one
 * local path at a time to the shared AudioPlayer. A position is looked up in the order list first,
 * and the index found there picks the track. The end of a track comes back as a signal and moves
 * the position on, while the next, previous and pick slots move it on request. The position and
 * lists are updated before the list's own signals go out, so a receiver that asks for the current
 * track gets the new one.
 */
#include "AudioListPlayer.h"

#include "AudioPlayer.h"
#include "ID3Info.h"

namespace QMMultiMedia {

AudioListPlayer* AudioListPlayer::instance()
{
    static AudioListPlayer* player = new AudioListPlayer;
    return player;
}

AudioListPlayer::AudioListPlayer()
{
    // The player's finished() is not passed on directly: it means one track has ended, while this
    // class emits finished() only after the last one.
    connect(AudioPlayer::instance(), SIGNAL(stopped()), this, SIGNAL(stopped()));
    connect(AudioPlayer::instance(), SIGNAL(finished()), this, SLOT(slotFinished()));
}

void AudioListPlayer::rebuildOrder()
{
    m_order.clear();
    for (int i = 0; i < m_tracks.size(); ++i)
        m_order << i;
}

void AudioListPlayer::playTrackAt(int position)
{
    AudioPlayer::instance()->play(m_tracks.value(orderAt(position)).toLocalFile(), false);
}

void AudioListPlayer::playList(const QList<QUrl>& urls)
{
    // An empty list changes nothing: the old list stays and goes on playing.
    if (urls.isEmpty())
        return;
    AudioPlayer::instance()->stop();
    m_tracks = urls;
    AudioPlayer::instance()->play(urls.first().toLocalFile(), false);
    m_current = 0;
    rebuildOrder();
    emit nextTriggered();
}

void AudioListPlayer::playFolder(const QDir& folder, const QStringList& nameFilters)
{
    QList<QUrl> urls;
    // Tracks follow the sorting set on the folder object, and subfolders are not searched.
    for (const QFileInfo& entry : folder.entryInfoList(nameFilters, QDir::Files))
        urls << QUrl::fromLocalFile(entry.absoluteFilePath());
    playList(urls);
}

void AudioListPlayer::appendList(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return;
    m_tracks << urls;
    rebuildOrder();
    emit listChanged();
}

void AudioListPlayer::slotPlayNext()
{
    if (m_current + 1 >= m_tracks.size())
        return;
    ++m_current;
    AudioPlayer::instance()->stop();
    playTrackAt(m_current);
    emit nextTriggered();
}

void AudioListPlayer::slotPlayPrevious()
{
    if (m_current - 1 < 0)
        return;
    --m_current;
    AudioPlayer::instance()->stop();
    playTrackAt(m_current);
    emit previousTriggered();
}

void AudioListPlayer::slotPlayFromList(QUrl url)
{
    // The search goes forward first, then backward, and skips the current position. With tracks A,
    // B, A and position 1, asking for A picks position 2, not 0; asking for B does nothing.
    for (int i = m_current + 1; i < m_order.size(); ++i) {
        if (m_tracks.value(m_order.at(i)) == url) {
            m_current = i;
            playTrackAt(m_current);
            emit nextTriggered();
            return;
        }
    }
    for (int i = qMin(m_current - 1, m_order.size() - 1); i >= 0; --i) {
        if (m_tracks.value(m_order.at(i)) == url) {
            m_current = i;
            playTrackAt(m_current);
            emit previousTriggered();
            return;
        }
    }
}

void AudioListPlayer::slotFinished()
{
    // With three tracks, the end of position 2 gives 3, so the position returns to 0 and
    // finished() is emitted. A file started with play(path) leaves the position alone, so its end
    // also moves the list on from there.
    ++m_current;
    if (m_current >= m_tracks.size()) {
        // The list does not start over by itself.
        m_current = 0;
        emit finished();
        return;
    }
    playTrackAt(m_current);
    emit nextTriggered();
}

int AudioListPlayer::currentPosition() const { return m_current; }

int AudioListPlayer::currentTrackIndex() const { return orderAt(m_current); }

// Outside the order this gives -1, for which the track lookup returns an empty URL.
int AudioListPlayer::orderAt(int position) const { return m_order.value(position, -1); }

QList<QUrl> AudioListPlayer::tracks() const { return m_tracks; }

QUrl AudioListPlayer::currentUrl() const { return m_tracks.value(currentTrackIndex()); }

QString AudioListPlayer::currentFileName() const
{
    const QUrl url = currentUrl();
    if (url.isEmpty())
        return QString();
    return url.toString().section('/', -1);
}

QPixmap AudioListPlayer::currentCover() const
{
    const QUrl url = currentUrl();
    if (url.isEmpty())
        return QPixmap();
    return ID3Info(url.toLocalFile()).cover();
}

void AudioListPlayer::play(const QString& path) { AudioPlayer::instance()->play(path, false); }
void AudioListPlayer::play() { AudioPlayer::instance()->play(); }
void AudioListPlayer::stop() { AudioPlayer::instance()->stop(); }
void AudioListPlayer::pause() { AudioPlayer::instance()->pause(); }
bool AudioListPlayer::isPlaying() const { return AudioPlayer::instance()->isPlaying(); }
bool AudioListPlayer::isStopped() const { return AudioPlayer::instance()->isStopped(); }
bool AudioListPlayer::isPaused() const { return AudioPlayer::instance()->isPaused(); }
bool AudioListPlayer::isMuted() const { return AudioPlayer::instance()->isMuted(); }
double AudioListPlayer::volume() const { return AudioPlayer::instance()->volume(); }
void AudioListPlayer::setMuted(bool mute) { AudioPlayer::instance()->setMuted(mute); }
void AudioListPlayer::setVolume(double volume) { AudioPlayer::instance()->setVolume(volume); }

void AudioListPlayer::setUserFlag1(bool on) { m_userFlag1 = on; }
bool AudioListPlayer::userFlag1() const { return m_userFlag1; }
void AudioListPlayer::setUserFlag2(bool on) { m_userFlag2 = on; }
bool AudioListPlayer::userFlag2() const { return m_userFlag2; }

} // namespace QMMultiMedia

// Compiled here rather than with the rest of the library's meta-object code,
// so that a program using this class links none of the sound platform.
#include "moc_AudioListPlayer.cpp"
