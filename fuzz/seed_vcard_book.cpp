#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdio>

// Writes the seeds of the contact-book harness (fuzz_vcard_book.cpp): the
// structures that once read slowly or that address books repeat, each as a
// head, a piece to repeat and a tail behind the two bytes that give their
// sizes. Nothing here is committed; run.sh calls it.
namespace {

struct Seed
{
    const char* name;
    QByteArray head;
    QByteArray piece;
    QByteArray tail;
};

QByteArray input(const Seed& seed)
{
    QByteArray bytes;
    bytes += char(seed.head.size());
    bytes += char(seed.piece.size());
    return bytes + seed.head + seed.piece + seed.tail;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    const Seed seeds[] = {
        {"prefix-chain", "BEGIN:VCARD\nVERSION:3.0\n", "item1.", "TEL:1\nEND:VCARD\n"},
        {"cards", "", "BEGIN:VCARD\nVERSION:2.1\nN:Doe;John;;;\nTEL;HOME;VOICE:+49 89 1\nEND:VCARD\n", ""},
        {"soft-breaks", "BEGIN:VCARD\nVERSION:2.1\nNOTE;ENCODING=QUOTED-PRINTABLE:", "G=C3=BC=\n", "\nEND:VCARD\n"},
        {"folded-head", "BEGIN:VCARD\nNOTE;X=", "\n =", ":x\nEND:VCARD\n"},
        {"photo", "BEGIN:VCARD\nVERSION:3.0\nPHOTO;ENCODING=b;TYPE=JPEG:", "\n AAAAAAAA", "\nEND:VCARD\n"},
        {"kinds", "BEGIN:VCARD\nTEL;", "TYPE=home,", ":1\nEND:VCARD\n"},
        {"quotes", "BEGIN:VCARD\nADR;LABEL=\"", "a;b:c\",\"", "\":;;Main St\nEND:VCARD\n"},
        {"escapes", "BEGIN:VCARD\nVERSION:3.0\nNOTE:", "a\\,b\\;c\\n\\\\", "\nEND:VCARD\n"},
        {"code page", "BEGIN:VCARD\nVERSION:2.1\nNOTE:", "Gr\xfc\xdf" "e ", "\nEND:VCARD\n"},
        {"unended", "", "BEGIN:VCARD\nFN:A\n", ""},
        // Old Mac line ends, alone and mixed with the others, in folds and
        // soft breaks: looking for the next LF at every line once read such
        // a text in the square of its length.
        {"lone-cr", "", "BEGIN:VCARD\rVERSION:3.0\rFN:Ann\rNOTE:open\r  G\rEND:VCARD\r", ""},
        {"mixed-ends", "", "BEGIN:VCARD\r\nFN:Ann\rTEL:1\nNOTE:a\r\n b\r c\nEND:VCARD\r", ""},
        {"cr-folds", "BEGIN:VCARD\rVERSION:3.0\rPHOTO;ENCODING=b:", "\r AAAAAAAA", "\rEND:VCARD\r"},
        {"cr-soft-breaks", "BEGIN:VCARD\rVERSION:2.1\rNOTE;ENCODING=QUOTED-PRINTABLE:", "G=C3=BC=\r", "\rEND:VCARD\r"},
        {"cr-lines", "BEGIN:VCARD\r", "X-A:1\r", "END:VCARD\r"},
        {"blank-folds", "BEGIN:VCARD\rNOTE;ENCODING=QUOTED-PRINTABLE:a=", "\r  \r\t\t", "\rEND:VCARD\r"},
    };
    for (const Seed& seed : seeds) {
        QFile file(folder.filePath(QString::fromLatin1(seed.name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(input(seed)) < 0)
            return 1;
    }
    return 0;
}
