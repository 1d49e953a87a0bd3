/*
 * Hands the parent to QObject, which then owns this object.
 */
#include "NativeProxyObject.h"

namespace QMWidgets {

NativeProxyObject::NativeProxyObject(QObject* parent)
    : QObject(parent)
{
}

} // namespace QMWidgets
