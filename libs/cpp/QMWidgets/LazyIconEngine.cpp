/*
 * Wraps a file name in an icon engine that puts off reading the picture until it is needed.
 * Painting, pixmap and size requests and the emptiness test all go through one accessor, which
 * reads the file on its first call and then keeps an ordinary QIcon that does the real work.
 */
#include "LazyIconEngine.h"

#include <QPainter>
#include <QPixmap>

namespace QMWidgets {

QIcon LazyIconEngine::icon(const QString& fileName, Shape shape)
{
    // The QIcon takes ownership of the engine, so nobody else may delete it.
    return QIcon(new LazyIconEngine(fileName, shape));
}

LazyIconEngine::LazyIconEngine(const QString& fileName, Shape shape)
    : m_fileName(fileName)
    , m_shape(shape)
{
}

const QIcon& LazyIconEngine::loaded() const
{
    if (!m_loaded) {
        // Set before the read and whatever its outcome, so a file that fails is tried once and not
        // at every repaint.
        m_loaded = true;
        QPixmap pixmap(m_fileName);
        // A picture of 120 x 80 is cut to the 80 x 80 starting at x = 20. Tall and square pictures
        // stay whole.
        if (m_shape == CentreSquare && pixmap.width() > pixmap.height())
            pixmap = pixmap.copy((pixmap.width() - pixmap.height()) / 2, 0, pixmap.height(), pixmap.height());
        // A missing or broken file leaves an empty icon, as a plain QIcon would.
        if (!pixmap.isNull())
            m_icon = QIcon(pixmap);
    }
    return m_icon;
}

void LazyIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap LazyIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return loaded().pixmap(size, mode, state);
}

QSize LazyIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return loaded().actualSize(size, mode, state);
}

QList<QSize> LazyIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) const
{
    return loaded().availableSizes(mode, state);
}

QIconEngine* LazyIconEngine::clone() const
{
    auto* copy = new LazyIconEngine(m_fileName, m_shape);
    // A copy of a loaded engine shares its result; a copy of an unloaded one reads the file itself
    // when first used.
    copy->m_icon = m_icon;
    copy->m_loaded = m_loaded;
    return copy;
}

void LazyIconEngine::virtual_hook(int id, void* data)
{
    // Asked whether it is empty, the icon has to look at its file.
    if (id == QIconEngine::IsNullHook)
        *static_cast<bool*>(data) = loaded().isNull();
    else
        QIconEngine::virtual_hook(id, data);
}

QString LazyIconEngine::key() const { return QStringLiteral("LazyIconEngine"); }

} // namespace QMWidgets
