#pragma once

#include <QAbstractListModel>
#include <QDir>
#include <QStringList>
#include <QTime>

namespace QMMultiMedia {

class NativeAudioPlayer;

// A list of audio files with their lengths, for list views. Display and
// edit show the file name; the user roles carry the modification time
// (UserRole + 1), the full path (UserRole + 3) and the length (UserRole + 4).
class PlayListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit PlayListModel(QObject* parent = nullptr);

    void setFiles(const QStringList& paths);
    void setFolder(const QDir& folder, const QStringList& nameFilters);
    void appendFiles(const QStringList& paths);
    // The length of a file as the media backend reports it; 00:00:00 for a
    // file it cannot read. Waits for the backend, a few seconds at most.
    QTime trackDuration(const QString& path);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<QTime> durationsOf(const QStringList& paths);

    QStringList files;
    QList<QTime> durations;
    NativeAudioPlayer* player = nullptr;
};

} // namespace QMMultiMedia
