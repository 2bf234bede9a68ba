/*
 * Converts between the Firebird client's XSQLVAR buffers and Qt values, and turns status vectors
 * into TFalhaNativa. To read a column, tamanhoDoValor and tipoDoValor describe it and valorDaSaida
 * decodes its bytes. To write a parameter, valorDeEntrada fills a QByteArray owned by the caller
 * and points sqldata at it. Scaled integers become doubles through the power of ten in sqlscale,
 * dates and times go to and from Firebird's day and ten-thousandth-of-second counts, and blobs
 * move in 32768-byte segments inside the caller's connection and transaction.
 */
#include "core/u_ValoresNativos.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Both directions shift by this Julian day number, so ISC_DATE 1 becomes 1858-11-18 and that date
// goes back to 1.
const qint64 kDiaZero = QDate(1858, 11, 17).toJulianDay(); // o dia 0 do ISC_DATE

// o valor de um tipo do cliente Firebird no buffer de uma coluna (sem alinhamento garantido)
template <typename T> T lido(const char* d)
{
    T x;
    std::memcpy(&x, d, sizeof x);
    return x;
}

// os bytes de um valor, para o buffer de um parâmetro
template <typename T> QByteArray bytesDe(const T& x)
{
    // The QByteArray constructor copies the bytes, so the result still holds them after x is gone.
    return QByteArray(reinterpret_cast<const char*>(&x), sizeof x);
}

// Codes meaning the connection itself is gone; falhaDe sets conexaoCaiu when any of them appears
// among the vector's isc_arg_gds entries.
bool codigoDeConexaoPerdida(ISC_STATUS codigo)
{
    switch (codigo) {
    case isc_network_error:      // 335544721 Unable to complete network request to host
    case isc_net_read_err:       // 335544726 Error reading data from the connection
    case isc_net_write_err:      // 335544727 Error writing data to the connection
    case isc_lost_db_connection: // 335544741 Connection lost to database
    case isc_att_shutdown:       // 335544856 connection shutdown
    case isc_shutdown:           // 335544528 database shutdown
    case isc_bad_db_handle:      // 335544324 invalid database handle (no active connection)
        return true;
    default:
        return false;
    }
}

double escalar(qint64 inteiro, int escala)
{
    // escala is negative here, so dividing by 10^-escala gives the decimal value: 123450 at scale
    // -2 gives 1234.5.
    return static_cast<double>(inteiro) / std::pow(10.0, -escala);
}

qint64 inteiroEscalado(const QVariant& valor, int escala)
{
    // A non-negative scale takes the value as a plain integer.
    if (escala >= 0)
        return valor.toLongLong();
    // llround rounds halves away from zero: 1234.5 at scale -2 becomes 123450, and 0.125 at scale
    // -2 becomes 13.
    return std::llround(valor.toDouble() * std::pow(10.0, -escala));
}

QDate dataDe(ISC_DATE d)
{
    return QDate::fromJulianDay(kDiaZero + d);
}

QTime horaDe(ISC_TIME t)
{
    // ISC_TIME counts ten-thousandths of a second since midnight, so dividing by 10 gives
    // milliseconds and drops the last digit: 10:00:00 is 360000000 and becomes 36000000 ms.
    return QTime(0, 0).addMSecs(static_cast<int>(t / 10));
}

ISC_DATE dataIsc(const QDate& d)
{
    return static_cast<ISC_DATE>(d.toJulianDay() - kDiaZero);
}

ISC_TIME horaIsc(const QTime& t)
{
    // Multiplying by 10 goes back to ten-thousandths, so the last digit sent is always 0 because
    // QTime keeps only milliseconds.
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}

} // namespace

namespace nativo {

bool falhou(const ISC_STATUS* status)
{
    // An error vector starts with isc_arg_gds (1) followed by a nonzero code; a successful call
    // leaves status[1] at 0.
    return status[0] == 1 && status[1] > 0;
}

TFalhaNativa falhaDe(const ISC_STATUS* status)
{
    TFalhaNativa falha;
    falha.sqlcode = static_cast<int>(isc_sqlcode(status));
    // The loop walks argument clusters of a tag and a value. isc_arg_cstring also carries a length
    // and a pointer, so it takes three slots. The bound stops one short so that status[i + 1]
    // stays inside the array.
    for (int i = 0; i < ISC_STATUS_LENGTH - 1 && status[i] != isc_arg_end;) {
        // Only isc_arg_gds entries are error codes, and a vector can hold several, so one failure
        // can set more than one flag.
        if (status[i] == isc_arg_gds) {
            if (codigoDeConexaoPerdida(status[i + 1]))
                falha.conexaoCaiu = true;
            if (status[i + 1] == isc_read_only_trans)
                falha.somenteLeitura = true;
            if (status[i + 1] == isc_lock_conflict || status[i + 1] == isc_concurrent_transaction)
                falha.travaOcupada = true;
        }
        i += status[i] == isc_arg_cstring ? 3 : 2;
    }
    // as partes juntas como o QIBASE faz ("exception N - NOME - frase - At trigger ...")
    const ISC_STATUS* p = status;
    char parte[1024];
    // fb_interpret writes one message per call and advances p, returning 0 once the vector is used
    // up; each message is limited by the 1024-byte buffer.
    while (fb_interpret(parte, sizeof parte, &p) > 0) {
        if (!falha.texto.isEmpty())
            falha.texto += QStringLiteral(" - ");
        falha.texto += QString::fromUtf8(parte);
    }
    return falha;
}

void conferir(const ISC_STATUS* status)
{
    if (falhou(status))
        throw falhaDe(status);
}

int tamanhoDoValor(const XSQLVAR& v)
{
    // Clearing bit 0 removes the nullable flag, so nullable and non-null columns share each case.
    switch (v.sqltype & ~1) {
    case SQL_VARYING:
        // A VARCHAR area holds a 2-byte length before the text, so sqllen 40 needs 42 bytes.
        return v.sqllen + 2;
    case SQL_TEXT:
        return v.sqllen;
    case SQL_SHORT:
        return 2;
    case SQL_LONG:
    case SQL_FLOAT:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
        return 4;
    case SQL_BOOLEAN:
        return 1;
    case SQL_NULL:
        return 0;
    default: // INT64, DOUBLE, D_FLOAT, TIMESTAMP, BLOB, ARRAY
        // These types fill 8 bytes (ISC_INT64, double, ISC_TIMESTAMP, ISC_QUAD); a larger sqllen
        // is used as given.
        return v.sqllen > 8 ? v.sqllen : 8;
    }
}

QMetaType tipoDoValor(const XSQLVAR& v)
{
    switch (v.sqltype & ~1) {
    case SQL_SHORT:
    case SQL_LONG:
        // A negative scale marks NUMERIC/DECIMAL stored as an integer, which valorDaSaida returns
        // as a double, so the reported type matches it.
        return QMetaType(v.sqlscale < 0 ? QMetaType::Double : QMetaType::Int);
    case SQL_INT64:
        return QMetaType(v.sqlscale < 0 ? QMetaType::Double : QMetaType::LongLong);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QMetaType(QMetaType::Double);
    case SQL_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case SQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case SQL_TYPE_TIME:
        return QMetaType(QMetaType::QTime);
    case SQL_BLOB:
    case SQL_ARRAY:
        return QMetaType(QMetaType::QByteArray);
    case SQL_BOOLEAN:
        return QMetaType(QMetaType::Bool);
    default:
        // CHAR and VARCHAR land here, together with any type not listed.
        return QMetaType(QMetaType::QString);
    }
}

// nulo como o Qt 6 entende nos parâmetros: inválido, ou texto, bytes, data ou hora nulos
bool valorNulo(const QVariant& v)
{
    // Text, bytes, dates and times use their own isNull, so QString() counts as null but an empty
    // non-null QString does not; other types rely on QVariant::isNull.
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    case QMetaType::QDate:
        return v.toDate().isNull();
    case QMetaType::QTime:
        return v.toTime().isNull();
    case QMetaType::QDateTime:
        return v.toDateTime().isNull();
    default:
        return v.isNull();
    }
}

namespace {
QByteArray lerBlob(isc_db_handle* conexao, isc_tr_handle* transacao, ISC_QUAD id)
{
    ISC_STATUS_ARRAY status = {};
    isc_blob_handle blob = 0;
    isc_open_blob2(status, conexao, transacao, &blob, &id, 0, nullptr);
    conferir(status);
    QByteArray dados;
    char parte[32768];
    for (;;) {
        unsigned short lidos = 0;
        // isc_segment means the segment was bigger than the buffer and the rest comes on the next
        // call; both it and 0 leave data in lidos.
        const ISC_STATUS r = isc_get_segment(status, &blob, &lidos, sizeof parte, parte);
        if (r != 0 && r != isc_segment) {
            // isc_segstr_eof is the normal end. Any other error is captured by falhaDe before
            // isc_close_blob reuses and overwrites status.
            if (status[1] == isc_segstr_eof)
                break;
            TFalhaNativa falha = falhaDe(status);
            isc_close_blob(status, &blob);
            throw falha;
        }
        dados.append(parte, lidos);
    }
    isc_close_blob(status, &blob);
    return dados;
}

ISC_QUAD gravarBlob(isc_db_handle* conexao, isc_tr_handle* transacao, const QByteArray& dados)
{
    ISC_STATUS_ARRAY status = {};
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(status, conexao, transacao, &blob, &id, 0, nullptr);
    conferir(status);
    // Segments are cut at 32768 bytes, which fits the unsigned short length: 70000 bytes go as
    // 32768, 32768 and 4464. Empty data writes no segment and still returns the id of an empty
    // blob.
    for (qsizetype pos = 0; pos < dados.size(); pos += 32768) {
        const auto parte = static_cast<unsigned short>(std::min<qsizetype>(32768, dados.size() - pos));
        if (isc_put_segment(status, &blob, parte, dados.constData() + pos)) {
            TFalhaNativa falha = falhaDe(status);
            // The failure is read before isc_cancel_blob reuses status, and cancelling throws away
            // the partly written blob.
            isc_cancel_blob(status, &blob);
            throw falha;
        }
    }
    isc_close_blob(status, &blob);
    // Closing can also fail and is checked; the id filled in by isc_create_blob2 is what the
    // parameter stores.
    conferir(status);
    return id;
}
} // namespace

QVariant valorDaSaida(const XSQLVAR& v, isc_db_handle* conexao, isc_tr_handle* transacao)
{
    const char* d = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_VARYING: {
        short tamanho;
        // The 2-byte length prefix comes first, and the text is decoded as UTF-8, the connection's
        // charset.
        std::memcpy(&tamanho, d, 2);
        return QString::fromUtf8(d + 2, tamanho);
    }
    case SQL_TEXT:
        // CHAR returns all sqllen bytes, including the padding blanks.
        return QString::fromUtf8(d, v.sqllen);
    case SQL_SHORT: {
        const auto x = lido<ISC_SHORT>(d);
        // With a negative scale the integer becomes a double (12345 at scale -2 gives 123.45);
        // otherwise it becomes an int.
        return v.sqlscale < 0 ? QVariant(escalar(x, v.sqlscale)) : QVariant(int(x));
    }
    case SQL_LONG: {
        const auto x = lido<ISC_LONG>(d);
        return v.sqlscale < 0 ? QVariant(escalar(x, v.sqlscale)) : QVariant(int(x));
    }
    case SQL_INT64: {
        const auto x = lido<ISC_INT64>(d);
        return v.sqlscale < 0 ? QVariant(escalar(x, v.sqlscale)) : QVariant(qlonglong(x));
    }
    case SQL_FLOAT:
        return double(lido<float>(d));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return lido<double>(d);
    case SQL_TIMESTAMP: {
        const auto x = lido<ISC_TIMESTAMP>(d);
        return QDateTime(dataDe(x.timestamp_date), horaDe(x.timestamp_time));
    }
    case SQL_TYPE_DATE:
        return dataDe(lido<ISC_DATE>(d));
    case SQL_TYPE_TIME:
        return horaDe(lido<ISC_TIME>(d));
    case SQL_BLOB:
        // The column holds only the blob id. The contents are fetched now in the given
        // transaction, so reading a blob column can throw.
        return lerBlob(conexao, transacao, lido<ISC_QUAD>(d));
    case SQL_BOOLEAN:
        return *d != 0;
    default:
        // A type not handled above gives a null QVariant of the type that tipoDoValor names.
        return QVariant(tipoDoValor(v));
    }
}

void valorDeEntrada(XSQLVAR& v, const QVariant& valor, const QString& nome, QByteArray& b, isc_db_handle* conexao,
                    isc_tr_handle* transacao)
{
    switch (v.sqltype & ~1) {
    case SQL_VARYING:
    case SQL_TEXT: {
        // como o QIBASE: o texto vai cortado no tamanho do parâmetro (as telas já limitam o que se
        // digita; uma busca por um texto maior que a coluna acha o mesmo que o LIKE)
        const int bytesPorLetra = v.sqlsubtype == 4 ? 4 : (v.sqlsubtype == 3 ? 3 : 1); // UTF8, UNICODE_FSS
        const int maximo = v.sqllen / bytesPorLetra;
        // A byte array is cut at sqllen bytes; text is cut at maximo QString units before it is
        // encoded as UTF-8.
        const QByteArray texto = valor.typeId() == QMetaType::QByteArray ? valor.toByteArray().left(v.sqllen)
                                                                           : valor.toString().left(maximo).toUtf8();
        const auto tamanho = static_cast<short>(texto.size());
        b.resize(2 + texto.size());
        std::memcpy(b.data(), &tamanho, 2);
        std::memcpy(b.data() + 2, texto.constData(), static_cast<size_t>(texto.size()));
        // The descriptor becomes a nullable VARYING of the real length, so CHAR parameters go the
        // same way and match the 2-byte prefix written into b.
        v.sqltype = SQL_VARYING | 1;
        v.sqllen = tamanho;
        break;
    }
    case SQL_SHORT:
        // Scaled integer parameters take the rounded value from inteiroEscalado.
        b = bytesDe(static_cast<ISC_SHORT>(inteiroEscalado(valor, v.sqlscale)));
        break;
    case SQL_LONG:
        b = bytesDe(static_cast<ISC_LONG>(inteiroEscalado(valor, v.sqlscale)));
        break;
    case SQL_INT64:
        b = bytesDe(static_cast<ISC_INT64>(inteiroEscalado(valor, v.sqlscale)));
        break;
    case SQL_FLOAT:
        b = bytesDe(static_cast<float>(valor.toDouble()));
        break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        b = bytesDe(valor.toDouble());
        // D_FLOAT is sent as a nullable DOUBLE with the same 8 bytes.
        v.sqltype = SQL_DOUBLE | 1;
        break;
    case SQL_TIMESTAMP: {
        const QDateTime dt = valor.toDateTime();
        b = bytesDe(ISC_TIMESTAMP{dataIsc(dt.date()), horaIsc(dt.time())});
        break;
    }
    case SQL_TYPE_DATE:
        b = bytesDe(dataIsc(valor.toDate()));
        break;
    case SQL_TYPE_TIME:
        b = bytesDe(horaIsc(valor.toTime()));
        break;
    case SQL_BLOB: {
        const QByteArray dados =
            valor.typeId() == QMetaType::QByteArray ? valor.toByteArray() : valor.toString().toUtf8();
        // The blob is created first in the given transaction and only its id goes into the
        // parameter; text is stored as UTF-8.
        b = bytesDe(gravarBlob(conexao, transacao, dados));
        break;
    }
    case SQL_BOOLEAN:
        b = QByteArray(1, valor.toBool() ? 1 : 0);
        break;
    default:
        // Any other type throws with sqlcode -804 and the parameter's name.
        throw TFalhaNativa{QStringLiteral("tipo de parâmetro não suportado em %1").arg(nome), -804, false};
    }
    // v now points into b, so b must stay alive and unchanged until the statement runs.
    v.sqldata = b.data();
}
} // namespace nativo
