/*
 * Turns a step into one line of text and back, and an answer's name into its value. Writing
 * encodes each text before joining lists, then fields; reading splits in the reverse order and
 * decodes last.
 */
#include "Step.h"

#include <QUrl>

#include <map>

namespace explorer {


namespace {
// Space, comma, semicolon and % are escaped, so no text can hold a separator: "a, b" becomes
// "a%2C%20b".
QString Encode(const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s, "/_:<>")); }
QString Decode(const QString& s) { return QUrl::fromPercentEncoding(s.toLatin1()); }

QString EncodeList(const QStringList& l)
{
    QStringList out;
    for (const QString& s : l) out << Encode(s);
    return out.join(',');
}

QStringList DecodeList(const QString& s)
{
    QStringList out;
    // split would make one empty entry of an empty text.
    if (s.isEmpty()) return out;
    for (const QString& p : s.split(',')) out << Decode(p);
    return out;
}
}  // namespace

QString Step::Line() const
{
    QStringList f{Encode(kind), Encode(arg), EncodeList(answers), EncodeList(files), EncodeList(inputs),
                  EncodeList(modal)};
    if (!data.isEmpty()) f << EncodeList(data);
    return f.join(" ; ");
}

Step Step::Parse(const QString& line)
{
    const QStringList f = line.split(" ; ");
    Step s;
    s.kind = f.value(0).isEmpty() ? QString() : Decode(f.value(0));
    s.arg = Decode(f.value(1));
    s.answers = DecodeList(f.value(2));
    s.files = DecodeList(f.value(3));
    s.inputs = DecodeList(f.value(4));
    s.modal = DecodeList(f.value(5));
    // value() gives an empty string past the end, so a line of six fields leaves data empty.
    s.data = DecodeList(f.value(6));
    return s;
}

ports::Answer AnswerOf(const QString& name)
{
    static const std::map<QString, ports::Answer> names{
        {"OK", ports::Answer::OK},       {"Cancel", ports::Answer::Cancel}, {"Abort", ports::Answer::Abort},
        {"Retry", ports::Answer::Retry}, {"Ignore", ports::Answer::Ignore}, {"Yes", ports::Answer::Yes},
        {"No", ports::Answer::No}};
    auto it = names.find(name);
    // An unknown name, or one in other case, counts as Cancel.
    return it == names.end() ? ports::Answer::Cancel : it->second;
}

}  // namespace explorer
