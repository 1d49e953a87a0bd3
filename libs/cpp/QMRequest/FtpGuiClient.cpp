/*
 * Builds the window in code and turns its buttons and double clicks into calls on one FtpClient.
 * Going to a path and double-clicking a row take the same course: a folder name goes to cd(), then
 * slotRefresh() resets the tree, whatever cd() returned. Widgets, layouts and client all belong to
 * the window and are destroyed with it.
 */
#include "FtpGuiClient.h"

#include "FtpClient.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace QMRequest {

FtpGuiClient::FtpGuiClient(QWidget* parent)
    : QWidget(parent)
{
    // A test server on the local network.
    hostEdit = new QLineEdit(QStringLiteral("192.168.1.20"), this);
    userEdit = new QLineEdit(QStringLiteral("ftpuser"), this);
    passwordEdit = new QLineEdit(QStringLiteral("tarnwip"), this);
    loginButton = new QPushButton(tr("&Login"), this);
    pathEdit = new QLineEdit(QStringLiteral("/pub/strumvale"), this);
    goButton = new QPushButton(tr("&Go"), this);
    tree = new QTreeWidget(this);
    tree->setHeaderLabels(QStringList() << tr("Name") << tr("LastModified"));
    client = new FtpClient(this);
    QPushButton* refreshButton = new QPushButton(tr("Rfr"), this);
    QPushButton* testButton = new QPushButton(tr("Test"), this);

    // These connections are matched by their text at run time: a slot renamed without its string
    // still compiles, and only a warning tells of it.
    connect(refreshButton, SIGNAL(clicked()), this, SLOT(slotRefresh()));
    connect(testButton, SIGNAL(clicked()), this, SLOT(slotTest()));
    connect(loginButton, SIGNAL(clicked()), this, SLOT(slotLogin()));
    connect(goButton, SIGNAL(clicked()), this, SLOT(slotGo()));
    connect(tree, SIGNAL(itemDoubleClicked(QTreeWidgetItem*, int)), this,
            SLOT(slotItemDoubleClicked(QTreeWidgetItem*, int)));

    // Returns the box it was given, so that a layout can be created and stripped of its margins in
    // one expression.
    auto tight = [](QBoxLayout* box) {
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        return box;
    };
    QBoxLayout* loginRow = tight(new QHBoxLayout);
    loginRow->addWidget(new QLabel(tr("Host:"), this));
    loginRow->addWidget(hostEdit);
    loginRow->addWidget(new QLabel(tr("User:"), this));
    loginRow->addWidget(userEdit);
    loginRow->addWidget(new QLabel(tr("Password:"), this));
    loginRow->addWidget(passwordEdit);
    loginRow->addWidget(loginButton);

    QBoxLayout* pathRow = tight(new QHBoxLayout);
    pathRow->addWidget(new QLabel(tr("Path:"), this));
    pathRow->addWidget(pathEdit);
    pathRow->addWidget(goButton);
    pathRow->addWidget(refreshButton);

    QBoxLayout* column = tight(new QVBoxLayout);
    column->addLayout(loginRow);
    column->addLayout(pathRow);
    column->addWidget(tree);
    column->addWidget(testButton);
    setLayout(column);
}

void FtpGuiClient::slotLogin()
{
}

void FtpGuiClient::slotGo()
{
    client->cd(pathEdit->text());
    slotRefresh();
}

void FtpGuiClient::slotCd(QString dir)
{
    client->cd(dir);
    slotRefresh();
}

void FtpGuiClient::slotRefresh()
{
    tree->clear();
    // An ordinary row, so double-clicking it passes ".." to cd() like any other name.
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList() << QStringLiteral("..")));
}

void FtpGuiClient::slotItemDoubleClicked(QTreeWidgetItem* item, int)
{
    // Column 0 is read whichever column was hit, and before slotRefresh(), whose clear() deletes
    // the item.
    if (item)
        client->cd(item->text(0));
    slotRefresh();
}

void FtpGuiClient::slotTest()
{
    client->put(QStringLiteral("!!!TESTTEST!!!").toLatin1(), QStringLiteral("TestFile.txt"));
}

} // namespace QMRequest
