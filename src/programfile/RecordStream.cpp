#include "programfile/RecordStream.h"

#include "platform/legacy.h"
#include "platform/textcodec.h"

#include <bit>

namespace programfile {

void RecordWriter::String(const QString& s)
{
    const QByteArray bytes = textcodec::EncodeWindows1252(s);
    if (bytes.size() > MaxStringBytes) throw RecordWriteError("text too long for its field");
    const qint16 n = qint16(bytes.size());
    put(&n, 2);
    out_.append(bytes);
}

void RecordWriter::Field(FieldType t, const QVariant& cell)
{
    switch (t) {
    case FieldType::Integer: Integer(legacy::CInt(cell)); break;
    case FieldType::Long: Long(legacy::CLng(cell)); break;
    case FieldType::Double: {
        if (legacy::IsEmpty(cell)) {
            Double(0.0);
            break;
        }
        const auto d = legacy::ToDouble(cell);
        if (!d) throw legacy::ConversionError("type mismatch");
        Double(*d);
        break;
    }
    case FieldType::String: String(legacy::ToText(cell)); break;
    }
}

void RecordWriter::Header(qint16 type, qint16 version, qint32 count, qint16 netlistIndex)
{
    if (count < 0 || count > MaxRecordRows) throw RecordWriteError("too many rows for one record");
    Integer(type);
    Integer(version);
    Integer(0);
    Integer(qint16(count));
    Integer(netlistIndex);
    String(QString());
}

QString RecordReader::String()
{
    const quint16 n = get<quint16>();
    need(n);
    const QByteArray raw = QByteArray::fromRawData(data_ + pos_, n);
    pos_ += n;
    // Names repeat a great deal (colours, connectors, wire names): short texts
    // are decoded once and shared, which keeps a large program's rows small.
    if (n > InternMaxLength) return textcodec::DecodeWindows1252(raw);
    const auto it = interned_.constFind(raw);
    if (it != interned_.constEnd()) return it.value();
    QString s = textcodec::DecodeWindows1252(raw);
    if (interned_.size() < InternMaxEntries) interned_.insert(QByteArray(raw.constData(), raw.size()), s);
    return s;
}

QVariant RecordReader::Field(FieldType t)
{
    switch (t) {
    case FieldType::Integer: return Integer();
    case FieldType::Long: return Long();
    case FieldType::Double: return Double();
    case FieldType::String: return String();
    }
    return QVariant();
}

RecordHeader ReadHeader(RecordReader& r)
{
    RecordHeader h;
    h.type = r.Integer();
    h.version = r.Integer();
    h.reserved = r.Integer();
    h.count = r.Integer();
    h.netlistIndex = r.Integer();
    h.text = r.String();
    return h;
}

}  // namespace programfile
