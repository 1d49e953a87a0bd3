#pragma once

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QString;
class QWidget;

// How the program's dialogs arrange their parts: buttons side by side, or
// stacked where a small screen has no room for a row, and single widgets kept
// in the middle of their row.
namespace QMWidgets {

// An empty box for a dialog's buttons: a row, or a column on a small screen.
QBoxLayout* newButtonBox();

// Adds the widget between two equal stretches, so that it stays centred.
void addCentred(QBoxLayout* box, QWidget* widget);

// A new row holding only the widget, centred.
QHBoxLayout* centredRow(QWidget* widget);

// Lays out the share and join dialogs: the heading (none when null), the
// panel centred with room around it, and beneath it a centred close button
// with the given text that accepts the dialog.
void layOutPanelDialog(QDialog* dialog, QWidget* heading, QWidget* panel, const QString& closeText);

} // namespace QMWidgets
