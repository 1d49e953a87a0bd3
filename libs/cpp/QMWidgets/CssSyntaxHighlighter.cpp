/*
 * Colours text one line at a time with a small state machine: plain text, inside a comment or
 * inside a string. Each line starts in the state the previous one ended in and stores its own end
 * state, which is how comments and strings span lines. Plain text is tested for comments, "#"
 * lines, digits and quotes before the keyword list is searched. That order matters because the
 * list also holds "/" and "*".
 */
#include "CssSyntaxHighlighter.h"

namespace QMWidgets {

namespace {

// Block states carried from line to line.
const int InComment = 0;
const int InString = 1;
// Must stay -1, the value Qt reports as the previous state of the first line, so that a document
// starts as plain text.
const int Plain = -1;

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

} // namespace

CssSyntaxHighlighter::CssSyntaxHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
{
    // Longer operators come before their prefixes so that they win.
    m_keywords << "foreach" << "bool" << "int" << "void" << "double" << "float" << "char" << "delete"
               << "class" << "const" << "virtual" << "mutable" << "this" << "struct" << "union"
               << "throw" << "for" << "if" << "else" << "false" << "namespace" << "switch" << "case"
               << "public" << "private" << "protected" << "new" << "return" << "using" << "true"
               << "->" << ">>" << "<<" << ">" << "<" << "(" << ")" << "{" << "}" << "[" << "]" << "+"
               << "-" << "*" << "/" << "=" << "!" << "." << "," << ";" << ":" << "&" << "emit"
               << "connect" << "SIGNAL" << "|" << "SLOT" << "slots" << "signals";
}

QString CssSyntaxHighlighter::isKeywordAt(int position, const QString& text) const
{
    for (const QString& keyword : m_keywords) {
        // Near the line's end midRef returns a shorter piece, which cannot equal a longer keyword,
        // so no range check is needed. Matches inside words count: in "print" the last three
        // letters are found as "int".
        if (text.midRef(position, keyword.length()) == keyword)
            return keyword;
    }
    return QString();
}

void CssSyntaxHighlighter::highlightBlock(const QString& text)
{
    int state = previousBlockState();
    // A comment or string carried over from the line above is coloured from the first column, so
    // start has to be 0 until a new one opens.
    int start = 0;
    const int length = text.length();
    bool lineEnded = false;

    for (int i = 0; i < length && !lineEnded;) {
        if (state == InComment) {
            if (text.midRef(i, 2) == QLatin1String("*/")) {
                setFormat(start, i - start + 2, QColor(Qt::darkGray));
                state = Plain;
                i += 2;
            } else {
                ++i;
            }
            continue;
        }
        if (state == InString) {
            const bool escaped = i > 0 && text.at(i - 1) == QLatin1Char('\\');
            if (isQuote(text.at(i)) && !escaped) {
                setFormat(start, i - start + 1, QColor(Qt::cyan));
                state = Plain;
            }
            ++i;
            continue;
        }

        const QChar c = text.at(i);
        if (text.midRef(i, 2) == QLatin1String("//")) {
            setFormat(i, length - i, QColor(Qt::darkGray));
            lineEnded = true;
        } else if (c == QLatin1Char('#')) {
            setFormat(i, length - i, QColor(Qt::green));
            lineEnded = true;
        } else if (c.isNumber()) {
            setFormat(i, 1, QColor(Qt::cyan));
        } else if (text.midRef(i, 2) == QLatin1String("/*")) {
            // The search for the end starts at the star, so "/*/" is closed.
            start = i;
            state = InComment;
        } else if (isQuote(c)) {
            start = i;
            state = InString;
        } else {
            const QString keyword = isKeywordAt(i, text);
            if (!keyword.isEmpty()) {
                setFormat(i, keyword.length(), QColor(Qt::white));
                // One less than the length, because the shared increment below adds the last step:
                // "->" at 4 moves i to 5, then 6.
                i += keyword.length() - 1;
            }
        }
        ++i;
    }

    // Whatever is still open is coloured to the end of the line. An empty line skips the loop and
    // passes the state on unchanged.
    if (!lineEnded) {
        if (state == InComment)
            setFormat(start, length - start, QColor(Qt::darkGray));
        else if (state == InString)
            setFormat(start, length - start, QColor(Qt::cyan));
    }
    // When this value changes, Qt highlights the next line again, so opening or closing a comment
    // recolours the lines below it.
    setCurrentBlockState(state);
}

} // namespace QMWidgets
