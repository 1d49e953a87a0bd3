#pragma once

#include <QVector>

#include <atomic>

namespace QMMultiMedia {

// A decoded sound kept in memory as compact as its file allows: 16-bit PCM,
// one or two interleaved channels, at the file's own rate (the mixer
// converts to its rate as it plays). Shared read-only between the cache and
// the voices that play it, so a sound may be dropped from the cache while it
// rings on.
//
// A sample may still be growing: the decoder hands it out once its first
// stretch is decoded and appends the rest while it already plays, far ahead
// of the mixer, so that the first press of a note does not wait for the
// whole file.
class SoundSample
{
public:
    // The mixer's rate, at which note samples are made.
    static constexpr int kRate = 44100;

    // A complete sample.
    SoundSample(QVector<qint16> pcm, int channels, int rate = kRate);
    // A sample to be filled by its decoder, with room for expectedFrames.
    SoundSample(int channels, int rate, qint64 expectedFrames);

    int channels() const { return m_channels; }
    int rate() const { return m_rate; }
    // Frames decoded so far; all of them once complete.
    qint64 frames() const { return m_frames.load(std::memory_order_acquire); }
    bool complete() const { return m_complete.load(std::memory_order_acquire); }
    const qint16* data() const { return m_pcm.constData(); }
    qint64 bytes() const { return qint64(m_pcm.size()) * qint64(sizeof(qint16)); }
    // Rounded up, so that a sound with any frames lasts at least 1 ms; while
    // growing, the length the file announced.
    qint64 durationMs() const;

    // Adds frames frames of the sound to a stereo mix (a mono sound to both
    // sides) at gain, beginning offset into it (32.32 fixed point, in its
    // own frames) and moving on step of its frames per frame of the mix, in
    // between its own frames linearly. What is not decoded (yet) adds
    // nothing.
    void mixInto(float* stereo, qint64 frames, qint64 offset, quint64 step, float gain) const;

    // The decoder's side, from one thread. Appends frames (at most the room
    // left; returns how many fitted) and makes them playable.
    qint64 append(const qint16* pcm, qint64 frames);
    // No more frames come: a file shorter than announced ends here.
    void finish();

private:
    QVector<qint16> m_pcm;
    int m_channels;
    int m_rate;
    qint64 m_expected;
    std::atomic<qint64> m_frames;
    std::atomic<bool> m_complete;
};

} // namespace QMMultiMedia
