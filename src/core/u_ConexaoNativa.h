#pragma once
// Os comandos do módulo de dados pela API do cliente Firebird, na mesma conexão aberta pelo Qt.
// Numa rede lenta cada ida e volta custa caro, e o driver QIBASE paga por comando o começo da
// transação, o preparo, a execução, a busca e o commit. Aqui:
// - cada comando é preparado uma vez por conexão e reaproveitado em qualquer transação;
// - as leituras fora de uma gravação correm numa transação só de leitura, read committed, que fica
//   aberta (no Firebird 3 ela não segura a coleta de lixo) e vê na hora o que outra estação confirmou;
// - as gravações correm na transação de escrita da ação (a mesma de antes: concurrency, espera).
// Os valores saem e entram como no QIBASE do Qt 6.4 (conexão em UTF8, NUMERIC como double, CHAR
// completado com brancos), para que o resto do programa não perceba a troca.
#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

using TParametrosNativos = QVector<QPair<QString, QVariant>>;

// Falha de um comando: o texto do motor, o SQLCODE e se foi a conexão que caiu.
struct TFalhaNativa
{
    QString texto;
    int sqlcode = 0;
    bool conexaoCaiu = false;
    bool somenteLeitura = false; // o comando tentou gravar na transação de leitura
    bool travaOcupada = false;   // numa transação sem espera: a linha é de outra transação aberta
};

class TComandoNativo;
class TConexaoNativa;

// Um resultado aberto. Fechado (ou destruído), devolve o comando preparado à conexão.
class TCursorNativo
{
public:
    ~TCursorNativo();
    // Avança para a próxima linha; false no fim (e o cursor fecha). Lança TFalhaNativa.
    bool proxima();
    const QVector<QVariant>& linha() const { return m_linha; }
    QVariant valor(int coluna) const { return m_linha.value(coluna); }
    // Nomes e tipos das colunas, sem valores.
    const QSqlRecord& estrutura() const;
    QString comando() const;

private:
    friend class TConexaoNativa;
    TCursorNativo() = default;
    void fechar();

    TConexaoNativa* m_conexao = nullptr;
    TComandoNativo* m_comando = nullptr;
    unsigned int m_geracao = 0;
    unsigned int m_transacao = 0;
    bool m_aberto = false;    // cursor do servidor aberto
    bool m_naMemoria = false; // linhas já lidas todas (resultado de um comando só de uma linha)
    QVector<QVector<QVariant>> m_linhas;
    int m_proximaNaMemoria = 0;
    QVector<QVariant> m_linha;
};

class TConexaoNativa
{
public:
    TConexaoNativa();
    ~TConexaoNativa();

    // A conexão do Qt (isc_db_handle); 0 solta tudo o que era da anterior sem falar com o servidor.
    void usarConexao(unsigned int handle);
    // Antes de fechar a conexão: termina a transação de leitura e libera os comandos preparados.
    void encerrar();
    // Libera os comandos preparados que não estão em uso (antes de mudar o esquema).
    void esquecerComandos();

    // A transação de escrita de uma ação. Lançam TFalhaNativa.
    // esperar=false: read committed e sem espera, para disputas que se resolvem indo ao seguinte
    // (um número, o contador): a linha presa por outra estação falha na hora com travaOcupada.
    void iniciarEscrita(bool esperar = true);
    void confirmarEscrita();
    void desfazerEscrita() noexcept;
    bool escrevendo() const { return m_escrita != 0; }

    // Roda um comando com parâmetros ":NOME" (na escrita, se houver uma; senão na de leitura).
    // Um SELECT devolve o cursor; os demais, o retorno (RETURNING, EXECUTE PROCEDURE) já lido.
    std::unique_ptr<TCursorNativo> abrir(const QString& comando, const TParametrosNativos& parametros);
    // Comando sem parâmetros e sem preparo guardado (roteiros do esquema), na transação de escrita.
    void executarDireto(const QString& comando);

private:
    friend class TCursorNativo;
    TComandoNativo* comandoPreparado(const QString& comando);
    void devolver(TComandoNativo* comando);
    void iniciarLeitura();
    std::unique_ptr<TCursorNativo> executarEm(unsigned int* transacao, TComandoNativo* comando,
                                              const TParametrosNativos& parametros);

    unsigned int m_conexao = 0;
    unsigned int m_escrita = 0;
    unsigned int m_leitura = 0;
    unsigned int m_geracao = 1;
    QHash<QString, QVector<TComandoNativo*>> m_livres; // preparados, prontos para usar
    int m_quantosLivres = 0;
};
