#pragma once
// Consulta com cara de dataset: linhas de SQL, parâmetros por nome, abrir/fechar,
// linha atual e aviso quando ela muda. As grades e listas de pesquisa se ligam a ela.
//
// As linhas vêm de uma consulta só de avanço, aos blocos de kLinhasPorBusca (a grade pede mais
// quando chega ao fim do que já tem) e ficam guardadas aqui; lida a última, a consulta é
// encerrada. A consulta corre na transação de leitura do módulo de dados, que fica aberta sem
// segurar nada no servidor (core/u_ConexaoNativa.h); a estrutura das colunas vem do comando
// preparado.
#include <QAbstractTableModel>
#include <QHash>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class QAbstractItemView;
class QComboBox;
class TCursorNativo;

class TDataset : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Linhas lidas ao abrir e a cada pedido de mais: umas cinco telas de grade.
    static constexpr int kLinhasPorBusca = 100;

    TDataset(const QString& nome, QObject* parent = nullptr);
    ~TDataset() override;

    QString nome() const { return m_nome; }

    // Texto do comando, linha a linha.
    void setSQL(const QStringList& linhas);
    QStringList sql() const { return m_linhas; }
    void setParametro(const QString& nome, const QVariant& valor);
    void limparParametros() { m_parametros.clear(); }

    // Abre com o SQL e os parâmetros atuais; erro do banco vira EErroBanco.
    void abrir();
    // Abre com linhas já lidas pelo módulo de dados (resultado do mesmo comando, vindo junto com
    // outra operação): fica como se abrir() tivesse lido tudo.
    void abrirCom(const QSqlRecord& estrutura, const QVector<QVector<QVariant>>& linhas);
    // Fecha e esvazia todas as grades ligadas (as colunas ficam, sem linhas).
    void fechar();
    bool ativo() const { return m_ativo; }
    // Esvazia sem avisar (linhas, colunas e consulta); fechar() é o que as telas usam.
    void clear();
    // Nomes e tipos das colunas do último resultado (sem valores); vazio antes da primeira abertura.
    QSqlRecord record() const { return m_estrutura; }
    // A linha já lida como registro (linha inválida: só a estrutura).
    QSqlRecord record(int linha) const;

    // Busca todas as linhas do resultado e devolve quantas são.
    int registros();
    // Todas as linhas do resultado como registros (as impressões montam o relatório com elas).
    QVector<QSqlRecord> todasAsLinhas();
    bool vazio() const { return rowCount() == 0; }

    int linhaAtual() const { return m_linhaAtual; }
    // Muda a linha atual (-1 = nenhuma) e avisa os interessados.
    void irPara(int linha);
    void primeiro() { irPara(rowCount() > 0 ? 0 : -1); }
    bool proximo();

    // Valor de um campo na linha atual (inválido quando não há linha atual).
    QVariant campo(const QString& nomeCampo) const;
    QVariant valor(int linha, const QString& nomeCampo) const;
    int colunaDe(const QString& nomeCampo) const;

    // Procura a primeira linha em que o campo é igual ao valor, ou começa por ele (prefixo, sem
    // diferenciar maiúsculas); torna-a a atual. false se não achou.
    bool localizar(const QString& nomeCampo, const QVariant& valor, bool prefixo = false);

    // Título de coluna mostrado nas grades, por nome de campo; sobrevive a reaberturas.
    void definirTitulo(const QString& nomeCampo, const QString& titulo);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& item, int role = Qt::DisplayRole) const override;
    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& pai = QModelIndex()) const override;
    void fetchMore(const QModelIndex& pai = QModelIndex()) override;

    // Liga uma grade ou lista: mostra o dataset e acompanha a linha atual nos dois sentidos.
    void vincular(QAbstractItemView* grade);
    void vincular(QComboBox* lista, const QString& campoMostrado);

signals:
    void linhaAtualMudou(int linha);
    void abriu();
    void fechou();

private:
    // Lê até 'quantas' linhas da consulta; no fim do resultado, encerra a consulta.
    QVector<QVector<QVariant>> lerDaConsulta(int quantas);

    QString m_nome;
    QStringList m_linhas;
    QVector<QPair<QString, QVariant>> m_parametros;
    QHash<QString, QString> m_titulos;
    QSqlRecord m_estrutura;
    QVector<QVector<QVariant>> m_valores;
    std::unique_ptr<TCursorNativo> m_consulta; // aberta enquanto há linhas por ler
    bool m_ativo = false;
    int m_linhaAtual = -1;
};
