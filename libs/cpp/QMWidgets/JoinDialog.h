#pragma once

#include <QDialog>

namespace QMWidgets {

// Invites the user to the maker's community pages, with the join buttons.
class JoinDialog : public QDialog
{
    Q_OBJECT
public:
    explicit JoinDialog(QWidget* parent = nullptr);
};

} // namespace QMWidgets
