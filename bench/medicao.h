#pragma once
// Medição em pares: cada operação do programa roda lado a lado com uma "base", os mesmos comandos
// SQL pela mesma conexão com QSqlQuery puro. Cada iteração mede as duas (alternando qual vai
// primeiro) e guarda os tempos de cada chamada; a tabela final mostra as medianas e a razão.
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <string>
#include <vector>

// Uma linha da tabela de resultados.
struct TResultado
{
    std::string nome;
    std::string unidade = "ms"; // "ms" ou "MB"
    double programa = 0;        // mediana
    double programaP90 = 0;
    double base = 0;        // mediana da base (0: sem base)
    double alvo = 0;        // teto do programa (0: sem alvo)
    bool exigeRazao = true; // razão programa/base até 1,3
    int amostras = 0;
    std::string nota;

    double razao() const { return base > 0 ? programa / base : 0; }
    bool dentroDoAlvo() const;
};

// Operação medida. 'depois' roda fora do tempo, depois de cada chamada (desfaz escritas).
struct TOperacao
{
    std::string nome;
    double alvoMs = 0;
    bool exigeRazao = true;
    int iteracoes = 50;
    std::function<void(int)> programa;
    std::function<void(int)> base;
    std::function<void(int)> depois;
    std::string nota;
};

// Registra a operação no Google Benchmark (tempo manual = tempo do programa).
void RegistrarOperacao(const TOperacao& operacao);
// Resultado vindo de fora do Google Benchmark (processos filhos).
void AnotarResultado(const TResultado& resultado);
const std::vector<TResultado>& Resultados();

double Mediana(std::vector<double> valores);
double Percentil(std::vector<double> valores, double p);

// Tabela de uma escala na saída padrão; TSV para juntar as escalas depois.
void ImprimirTabela(const std::vector<TResultado>& resultados, const std::string& titulo);
bool GravarTsv(const std::vector<TResultado>& resultados, const QString& caminho);
std::vector<TResultado> LerTsv(const QString& caminho);
// Tabela Markdown com as escalas lado a lado; o alvo e a razão conferidos na última.
QString TabelaJunta(const QStringList& escalas, const std::vector<std::vector<TResultado>>& porEscala);

// Tira "--nome valor" da linha de comando e devolve o valor (ou o padrão, sem a opção).
QString Opcao(QStringList& args, const QString& nome, const QString& padrao = QString());

// Base: os mesmos comandos, QSqlQuery puro na conexão do programa.
namespace Base {
using TParams = QVector<QPair<QString, QVariant>>;
void Conexao(const QSqlDatabase& db);
// Primeira coluna da primeira linha.
QVariant Valor(const QString& sql, const TParams& params = {});
// Valores da primeira linha, todas as colunas, na ordem do comando (vazio sem linha).
QVariantList Registro(const QString& sql, const TParams& params = {});
// Lê até 'maximo' linhas (todas as colunas); devolve quantas leu.
int Linhas(const QString& sql, const TParams& params = {}, int maximo = 1 << 30);
// Escrita numa transação própria, com commit.
void Executar(const QString& sql, const TParams& params = {});
} // namespace Base
