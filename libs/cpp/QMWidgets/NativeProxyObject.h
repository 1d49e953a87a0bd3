#pragma once

#include <QObject>

namespace QMWidgets {

// A plain object a platform page engine can hand to scripts as the bridge
// to the program; it offers nothing yet.
class NativeProxyObject : public QObject
{
    Q_OBJECT
public:
    explicit NativeProxyObject(QObject* parent = nullptr);
};

} // namespace QMWidgets
