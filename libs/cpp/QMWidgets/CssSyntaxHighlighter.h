#pragma once

#include <QStringList>
#include <QSyntaxHighlighter>

namespace QMWidgets {

// Colours a style sheet (and C-like text): comments grey, strings and digits
// cyan, lines from "#" green, operators and keywords white.
class CssSyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit CssSyntaxHighlighter(QTextDocument* document);

    // The first keyword, in list order, that stands at the position; empty
    // when none does. Word boundaries are not looked at.
    QString isKeywordAt(int position, const QString& text) const;

protected:
    void highlightBlock(const QString& text) override;

private:
    QStringList m_keywords;
};

} // namespace QMWidgets
