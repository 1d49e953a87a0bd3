#pragma once

#include <QIcon>
#include <QIconEngine>

namespace QMWidgets {

// An icon read from its file only when something first draws it or asks for
// its sizes, so menus built at start-up cost nothing until they open.
class LazyIconEngine : public QIconEngine
{
public:
    enum Shape {
        AsIs,
        // Wide pictures show their centre square, undistorted.
        CentreSquare,
    };

    static QIcon icon(const QString& fileName, Shape shape = AsIs);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override;
    QIconEngine* clone() const override;
    QString key() const override;
    void virtual_hook(int id, void* data) override;

    bool isLoaded() const { return m_loaded; }

private:
    LazyIconEngine(const QString& fileName, Shape shape);
    const QIcon& loaded() const;

    QString m_fileName;
    Shape m_shape;
    mutable QIcon m_icon;
    mutable bool m_loaded = false;
};

} // namespace QMWidgets
