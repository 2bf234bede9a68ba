/*
 * Measures database operations with Google Benchmark and reports them against targets.
 * RegistrarOperacao wraps a TOperacao as a manually timed benchmark that times the program call
 * and, when present, a base call, in alternating order. At the end of each run it stores a
 * TResultado through AnotarResultado in a global list that Resultados exposes. That list can be
 * printed as a console table, written to and read back from TSV, or merged across scales into a
 * Markdown table. The Base functions run SQL on the connection set by Conexao, which must be
 * called before any of them.
 */
#include "medicao.h"

#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {
// Holds one entry per operation name; AnotarResultado replaces an existing entry instead of
// appending.
std::vector<TResultado> g_resultados;
QSqlDatabase g_db;

double AgoraMs()
{
    using namespace std::chrono;
    // Steady clock, so time differences are not disturbed by wall-clock changes; only differences
    // are used.
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

QString Numero(double v, int casas)
{
    return QString::number(v, 'f', casas);
}

// Casas conforme o tamanho: 0,012 / 1,25 / 23,4 / 1234
QString Formatar(double v)
{
    if (v <= 0)
        return QStringLiteral("—");
    // Examples: 0.05 gives "0,050", 1.25 gives "1,25", 23.4 gives "23,4" and 1234 gives "1234".
    // Zero or negative shows a dash, which also marks an absent base.
    const int casas = v < 0.1 ? 3 : v < 10 ? 2 : v < 100 ? 1 : 0;
    return Numero(v, casas).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Text for the target column: "< alvo unit" when alvo is set, plus "≤ 1,3x" when the ratio limit
// applies; empty when neither applies.
QString TextoAlvo(const TResultado& r)
{
    QStringList partes;
    if (r.alvo > 0)
        partes << QStringLiteral("< %1 %2").arg(Formatar(r.alvo), QString::fromStdString(r.unidade));
    if (r.exigeRazao && r.base > 0)
        partes << QStringLiteral("≤ 1,3x");
    return partes.join(QStringLiteral(", "));
}

QString Situacao(const TResultado& r)
{
    // Empty when there is nothing to judge, so rows without a target show neither ok nor NÃO.
    if (r.alvo <= 0 && !(r.exigeRazao && r.base > 0))
        return QString();
    return r.dentroDoAlvo() ? QStringLiteral("ok") : QStringLiteral("NÃO");
}
} // namespace

// Fails when programa reaches or passes alvo, a strict limit, so alvo 5 with programa 5 fails. It
// also fails, when exigeRazao is set and a base was measured, if razao() exceeds 1.3. An alvo or
// base of 0 turns the matching check off.
bool TResultado::dentroDoAlvo() const
{
    if (alvo > 0 && programa >= alvo)
        return false;
    if (exigeRazao && base > 0 && razao() > 1.3)
        return false;
    return true;
}

double Mediana(std::vector<double> valores)
{
    return Percentil(std::move(valores), 0.5);
}

// Linear interpolation between ranks on a sorted copy. With 5 values and p 0.9, pos is 3.6, so the
// result is v[3] + 0.6*(v[4]-v[3]). p 1.0 gives the last value; an empty list gives 0.
double Percentil(std::vector<double> valores, double p)
{
    if (valores.empty())
        return 0;
    std::sort(valores.begin(), valores.end());
    const double pos = p * (valores.size() - 1);
    const size_t i = static_cast<size_t>(pos);
    if (i + 1 >= valores.size())
        return valores.back();
    return valores[i] + (valores[i + 1] - valores[i]) * (pos - i);
}

void RegistrarOperacao(const TOperacao& op)
{
    // op is captured by copy because the benchmark library keeps this lambda after
    // RegistrarOperacao returns.
    auto corpo = [op](benchmark::State& estado) {
        std::vector<double> programa;
        std::vector<double> base;
        // aquecimento: a primeira chamada prepara caches do banco e do Qt e não conta
        op.programa(0);
        if (op.depois)
            op.depois(0);
        if (op.base) {
            op.base(0);
            if (op.depois)
                op.depois(0);
        }
        // i is 1 on the first timed iteration and is passed to every call, so operations can vary
        // their input per iteration.
        int i = 0;
        for (auto _ : estado) {
            ++i;
            double tPrograma = 0;
            double tBase = 0;
            auto medirPrograma = [&] {
                const double t0 = AgoraMs();
                op.programa(i);
                tPrograma = AgoraMs() - t0;
                if (op.depois)
                    op.depois(i);
            };
            auto medirBase = [&] {
                const double t0 = AgoraMs();
                op.base(i);
                tBase = AgoraMs() - t0;
                if (op.depois)
                    op.depois(i);
            };
            // a ordem alterna: nenhuma das duas ganha sempre o cache aquecido pela outra
            if (op.base && i % 2 == 0) {
                medirBase();
                medirPrograma();
            } else {
                medirPrograma();
                if (op.base)
                    medirBase();
            }
            programa.push_back(tPrograma);
            if (op.base)
                base.push_back(tBase);
            // Only the program time feeds the benchmark's own statistics, converted to seconds
            // because manual time is used; the base is reported through the counters.
            estado.SetIterationTime(tPrograma / 1000.0);
        }
        TResultado r;
        r.nome = op.nome;
        r.programa = Mediana(programa);
        r.programaP90 = Percentil(programa, 0.9);
        // Without a base the list is empty and the median is 0, which the printers treat as "no
        // base".
        r.base = Mediana(base);
        r.alvo = op.alvoMs;
        r.exigeRazao = op.exigeRazao;
        r.amostras = static_cast<int>(programa.size());
        r.nota = op.nota;
        estado.counters["programa_ms"] = r.programa;
        if (op.base) {
            estado.counters["base_ms"] = r.base;
            estado.counters["razao"] = r.razao();
        }
        // Called at the end of each run of the benchmark body; a rerun under the same name
        // replaces the earlier result.
        AnotarResultado(r);
    };
    // Fixed iteration count and manual timing, with results shown in milliseconds.
    benchmark::RegisterBenchmark(op.nome.c_str(), corpo)
        ->Iterations(op.iteracoes)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void AnotarResultado(const TResultado& resultado)
{
    for (TResultado& r : g_resultados) {
        if (r.nome == resultado.nome) {
            r = resultado;
            return;
        }
    }
    g_resultados.push_back(resultado);
}

const std::vector<TResultado>& Resultados()
{
    return g_resultados;
}

void ImprimirTabela(const std::vector<TResultado>& resultados, const std::string& titulo)
{
    std::printf("\n%s\n", titulo.c_str());
    std::printf("%-52s %12s %10s %10s %7s  %-20s %s\n", "Operação", "Programa", "p90", "Base", "Razão", "Alvo", "");
    for (const TResultado& r : resultados) {
        const QString unidade = QString::fromStdString(r.unidade);
        const QString nome = QString::fromStdString(r.nome);
        // largura em caracteres, não em bytes (acentos)
        const QString coluna = nome.leftJustified(52, QLatin1Char(' '));
        // Programa takes 9 columns followed by the unit, so number and unit together fill the
        // 12-column header.
        std::printf("%s %9s %s %10s %10s %7s  %-20s %s\n", coluna.toUtf8().constData(),
                    Formatar(r.programa).toUtf8().constData(), unidade.toUtf8().constData(),
                    Formatar(r.programaP90).toUtf8().constData(), Formatar(r.base).toUtf8().constData(),
                    r.base > 0 ? Numero(r.razao(), 2).replace(QLatin1Char('.'), QLatin1Char(',')).toUtf8().constData()
                               : "—",
                    TextoAlvo(r).toUtf8().constData(), Situacao(r).toUtf8().constData());
    }
    // Flushes stdout so the whole table is out before the function returns.
    std::fflush(stdout);
}

// Writes nine tab-separated columns per result, in the order LerTsv reads them. Numbers use a dot
// and 4 decimals; exigeRazao is written as 1 or 0. Returns false only when the file cannot be
// opened.
bool GravarTsv(const std::vector<TResultado>& resultados, const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream saida(&arquivo);
    for (const TResultado& r : resultados)
        saida << QString::fromStdString(r.nome) << '\t' << QString::fromStdString(r.unidade) << '\t'
              << Numero(r.programa, 4) << '\t' << Numero(r.programaP90, 4) << '\t' << Numero(r.base, 4) << '\t'
              << Numero(r.alvo, 4) << '\t' << (r.exigeRazao ? 1 : 0) << '\t' << r.amostras << '\t'
              << QString::fromStdString(r.nota) << '\n';
    return true;
}

// A missing or unreadable file yields an empty list; lines with fewer than 9 fields are skipped.
std::vector<TResultado> LerTsv(const QString& caminho)
{
    std::vector<TResultado> resultados;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return resultados;
    QTextStream entrada(&arquivo);
    while (!entrada.atEnd()) {
        const QStringList c = entrada.readLine().split(QLatin1Char('\t'));
        if (c.size() < 9)
            continue;
        TResultado r;
        r.nome = c[0].toStdString();
        r.unidade = c[1].toStdString();
        r.programa = c[2].toDouble();
        r.programaP90 = c[3].toDouble();
        r.base = c[4].toDouble();
        r.alvo = c[5].toDouble();
        r.exigeRazao = c[6] == QLatin1String("1");
        r.amostras = c[7].toInt();
        r.nota = c[8].toStdString();
        resultados.push_back(r);
    }
    return resultados;
}

// Builds a Markdown table with one program column per scale. Header names come from escalas and
// cells from porEscala, so both must list the scales in the same order and count.
QString TabelaJunta(const QStringList& escalas, const std::vector<std::vector<TResultado>>& porEscala)
{
    QString t;
    QTextStream s(&t);
    s << "| Operação |";
    for (const QString& e : escalas)
        s << " Programa " << e << " |";
    // With exactly two scales, an extra column shows last ÷ first; for example, 2,0 ms growing to
    // 9,0 ms prints "4,5".
    const bool crescimento = porEscala.size() == 2;
    if (crescimento)
        s << " " << escalas.last() << " ÷ " << escalas.first() << " |";
    s << " Base " << escalas.last() << " | Razão | Alvo | Situação |\n|---|";
    // Alignment row: right-aligned for each program column and the growth column, then for Base
    // and Razão; Alvo and Situação are left-aligned.
    for (int i = 0; i < escalas.size() + (crescimento ? 1 : 0); ++i)
        s << "---:|";
    s << "---:|---:|---|---|\n";
    const std::vector<TResultado>& ultima = porEscala.back();
    // Rows follow the last scale, and a name missing from an earlier scale shows a dash there.
    // Base, ratio, target and status also come from the last scale.
    for (const TResultado& r : ultima) {
        s << "| " << QString::fromStdString(r.nome) << " |";
        double primeira = 0;
        for (const auto& escala : porEscala) {
            const auto it =
                std::find_if(escala.begin(), escala.end(), [&r](const TResultado& x) { return x.nome == r.nome; });
            s << " " << (it == escala.end() ? QStringLiteral("—") : Formatar(it->programa)) << " "
              << (it == escala.end() ? QString() : QString::fromStdString(it->unidade)) << " |";
            if (&escala == &porEscala.front() && it != escala.end())
                primeira = it->programa;
        }
        // quanto a operação cresceu com a base: ~1 nas buscas por chave, até ~10 nas varreduras
        if (crescimento)
            s << " "
              << (primeira > 0 ? Numero(r.programa / primeira, 1).replace(QLatin1Char('.'), QLatin1Char(','))
                               : QStringLiteral("—"))
              << " |";
        s << " " << Formatar(r.base) << (r.base > 0 ? QStringLiteral(" ms") : QString()) << " | "
          << (r.base > 0 ? Numero(r.razao(), 2).replace(QLatin1Char('.'), QLatin1Char(',')) : QStringLiteral("—"))
          << " | " << TextoAlvo(r) << " | " << Situacao(r) << " |\n";
    }
    return t;
}

//==================================================================================================
// Base
//==================================================================================================

namespace Base {
namespace {
// Prepares and runs the statement on g_db, forward-only. Parameter names are given without the
// colon, which is added here. A prepare or exec failure throws runtime_error with the driver
// message.
QSqlQuery Preparar(const QString& sql, const TParams& params)
{
    QSqlQuery q(g_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    for (const auto& p : params)
        q.bindValue(QLatin1Char(':') + p.first, p.second);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
    return q;
}

// Quantas colunas o comando devolve. O record() do QIBASE faz uma consulta às tabelas do sistema
// por coluna NUMERIC: a base o chama uma vez por comando (na chamada de aquecimento) e depois só
// lê os valores.
int Colunas(const QSqlQuery& q, const QString& sql)
{
    // Static cache keyed by SQL text, kept for the whole process, so the same text always reuses
    // its first column count.
    static QHash<QString, int> colunas;
    auto it = colunas.constFind(sql);
    if (it == colunas.constEnd())
        it = colunas.insert(sql, q.record().count());
    return *it;
}

void LerColunas(const QSqlQuery& q, int n)
{
    // DoNotOptimize makes each fetched value count as used, so the reads are not dropped.
    for (int c = 0; c < n; ++c)
        benchmark::DoNotOptimize(q.value(c));
}
} // namespace

void Conexao(const QSqlDatabase& db)
{
    g_db = db;
}

QVariant Valor(const QString& sql, const TParams& params)
{
    QSqlQuery q = Preparar(sql, params);
    // Returns the first column of the first row, or a null QVariant when there is no row.
    return q.next() ? q.value(0) : QVariant();
}

QVariantList Registro(const QString& sql, const TParams& params)
{
    QSqlQuery q = Preparar(sql, params);
    QVariantList valores;
    // No row gives an empty list.
    if (!q.next())
        return valores;
    const int n = Colunas(q, sql);
    for (int c = 0; c < n; ++c)
        valores << q.value(c);
    return valores;
}

// Reads at most maximo rows, every column of each, and returns how many rows were read.
int Linhas(const QString& sql, const TParams& params, int maximo)
{
    QSqlQuery q = Preparar(sql, params);
    int n = 0;
    while (n < maximo && q.next()) {
        LerColunas(q, Colunas(q, sql));
        ++n;
    }
    return n;
}

// Each statement runs in its own transaction. An exec failure rolls back before throwing, and a
// failed commit throws.
void Executar(const QString& sql, const TParams& params)
{
    if (!g_db.transaction())
        throw std::runtime_error(g_db.lastError().text().toStdString());
    {
        QSqlQuery q(g_db);
        if (!q.prepare(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
        for (const auto& p : params)
            q.bindValue(QLatin1Char(':') + p.first, p.second);
        if (!q.exec()) {
            const std::string erro = q.lastError().text().toStdString();
            g_db.rollback();
            throw std::runtime_error(erro);
        }
    }
    if (!g_db.commit())
        throw std::runtime_error(g_db.lastError().text().toStdString());
}
} // namespace Base

// Returns the value after nome and removes both from args, so later parsing does not see them. For
// example, {"--x","3","a"} with "--x" returns "3" and leaves {"a"}. Without the option, or with
// the option last, it returns padrao and leaves args unchanged.
QString Opcao(QStringList& args, const QString& nome, const QString& padrao)
{
    const int i = args.indexOf(nome);
    if (i < 0 || i + 1 >= args.size())
        return padrao;
    const QString valor = args.at(i + 1);
    args.removeAt(i);
    args.removeAt(i);
    return valor;
}
