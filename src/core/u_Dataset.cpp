/*
 * Table model that keeps the rows of one query in memory and reads them from a forward-only native
 * cursor in blocks of kLinhasPorBusca, either at opening or when a view asks through canFetchMore
 * and fetchMore. abrir gets the cursor from the owning data module (or the global one), reads the
 * first block and resets the model; abrirCom takes rows already read and keeps no cursor.
 * m_linhaAtual is the current row shared by the bound grids and combo boxes: irPara changes it and
 * emits linhaAtualMudou, and the links made in vincular follow it both ways. The cursor is dropped
 * at the end of the result or on any read failure.
 */
#include "core/u_Dataset.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QSqlError>
#include <QSqlRecord>

#include "core/u_ConexaoNativa.h"
#include "core/u_ModuloDados.h"
#include "core/u_Valores.h"

TDataset::TDataset(const QString& nome, QObject* parent) : QAbstractTableModel(parent), m_nome(nome) {}

TDataset::~TDataset() = default;

void TDataset::setSQL(const QStringList& linhas)
{
    m_linhas = linhas;
    m_parametros.clear();
}

void TDataset::setParametro(const QString& nome, const QVariant& valor)
{
    // Names are stored with the leading colon, so "COD" and ":COD" reach the same entry; the match
    // ignores case, so setting ":cod" after ":COD" replaces the value and keeps the first
    // spelling.
    const QString chave = nome.startsWith(QLatin1Char(':')) ? nome : QLatin1Char(':') + nome;
    for (auto& p : m_parametros) {
        if (p.first.compare(chave, Qt::CaseInsensitive) == 0) {
            p.second = valor;
            return;
        }
    }
    m_parametros.append({chave, valor});
}

void TDataset::abrir()
{
    // a consulta roda na conexão do módulo de dados dono deste dataset (reconecta se ela caiu)
    auto* modulo = qobject_cast<TModuloDados*>(parent());
    if (!modulo)
        modulo = ModuloDados;
    // Cursor and structure come before beginResetModel, so a failure here leaves the model and its
    // views exactly as they were.
    std::unique_ptr<TCursorNativo> consulta = modulo->Consultar(m_linhas, m_parametros);
    const QSqlRecord estrutura = consulta->estrutura();

    beginResetModel();
    m_consulta = std::move(consulta);
    m_estrutura = estrutura;
    m_valores.clear();
    m_ativo = true;
    m_linhaAtual = -1;
    // If the first block fails, the model ends inactive with no cursor and the error goes on to
    // the caller; endResetModel still has to run to balance beginResetModel.
    try {
        m_valores = lerDaConsulta(kLinhasPorBusca);
    } catch (...) {
        m_consulta.reset();
        m_ativo = false;
        endResetModel();
        throw;
    }
    endResetModel();
    emit abriu();
    // m_linhaAtual was set to -1 just above, so with rows this always moves to 0 and signals; with
    // an empty result irPara(-1) sends nothing.
    irPara(rowCount() > 0 ? 0 : -1);
}

void TDataset::abrirCom(const QSqlRecord& estrutura, const QVector<QVector<QVariant>>& linhas)
{
    beginResetModel();
    m_consulta.reset();
    m_estrutura = estrutura;
    // Only names and types are kept; the values live in m_valores.
    m_estrutura.clearValues();
    m_valores = linhas;
    m_ativo = true;
    m_linhaAtual = -1;
    endResetModel();
    emit abriu();
    irPara(rowCount() > 0 ? 0 : -1);
}

QVector<QVector<QVariant>> TDataset::lerDaConsulta(int quantas)
{
    QVector<QVector<QVariant>> linhas;
    if (!m_consulta)
        return linhas;
    auto* modulo = qobject_cast<TModuloDados*>(parent());
    if (!modulo)
        modulo = ModuloDados;
    // A read failure drops the cursor before rethrowing, so canFetchMore turns false and views
    // stop asking for more.
    try {
        while (linhas.size() < quantas && modulo->ProximaLinha(*m_consulta))
            linhas.append(m_consulta->linha());
    } catch (...) {
        m_consulta.reset();
        throw;
    }
    // fim do resultado: a consulta fecha
    if (linhas.size() < quantas)
        m_consulta.reset();
    // With quantas 100 and 37 rows left, the loop stops short and the cursor was closed above;
    // with exactly 100 left it stays open, and the next call returns an empty block and closes it
    // then.
    return linhas;
}

// Unlike fechar, m_ativo and m_linhaAtual stay as they were and no fechou or linhaAtualMudou is
// sent; the structure goes too, so views lose their columns.
void TDataset::clear()
{
    beginResetModel();
    m_consulta.reset();
    m_estrutura = QSqlRecord();
    m_valores.clear();
    endResetModel();
}

void TDataset::fechar()
{
    const bool tinhaLinha = m_linhaAtual != -1;
    // as grades ficam vazias, com os títulos: fechar e abrir de novo (o que toda busca faz) não
    // desmonta e remonta as colunas delas duas vezes
    m_consulta.reset();
    if (!m_valores.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, static_cast<int>(m_valores.size()) - 1);
        m_valores.clear();
        endRemoveRows();
    }
    m_ativo = false;
    m_linhaAtual = -1;
    emit fechou();
    // Sent after fechou, and only when there was a current row, since -1 to -1 is no change.
    if (tinhaLinha)
        emit linhaAtualMudou(-1);
}

QSqlRecord TDataset::record(int linha) const
{
    // A copy of the structure filled with the row's values; an out-of-range row returns the
    // structure with empty values.
    QSqlRecord registro = m_estrutura;
    if (linha >= 0 && linha < rowCount()) {
        const QVector<QVariant>& valores = m_valores.at(linha);
        for (int c = 0; c < registro.count(); ++c)
            registro.setValue(c, valores.at(c));
    }
    return registro;
}

int TDataset::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : static_cast<int>(m_valores.size());
}

int TDataset::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : m_estrutura.count();
}

bool TDataset::canFetchMore(const QModelIndex& pai) const
{
    // More can be fetched exactly while a cursor is held; lerDaConsulta drops it when the result
    // ends.
    return !pai.isValid() && m_consulta != nullptr;
}

void TDataset::fetchMore(const QModelIndex& pai)
{
    if (pai.isValid() || !m_consulta)
        return;
    QVector<QVector<QVariant>> linhas = lerDaConsulta(kLinhasPorBusca);
    // An empty block comes when the previous block ended on the last row; nothing is inserted
    // then.
    if (linhas.isEmpty())
        return;
    const int primeira = static_cast<int>(m_valores.size());
    beginInsertRows(QModelIndex(), primeira, primeira + static_cast<int>(linhas.size()) - 1);
    m_valores += linhas;
    endInsertRows();
}

int TDataset::registros()
{
    // Drains the cursor block by block, so bound views receive the rows as insertions.
    while (canFetchMore())
        fetchMore();
    return rowCount();
}

QVector<QSqlRecord> TDataset::todasAsLinhas()
{
    QVector<QSqlRecord> linhas;
    const int total = registros();
    linhas.reserve(total);
    for (int i = 0; i < total; ++i)
        linhas << record(i);
    return linhas;
}

void TDataset::irPara(int linha)
{
    // Targets out of range are clamped to the last loaded row, or -1 with no rows: irPara(250)
    // with 120 loaded goes to 119. Only rows already read count; nothing is fetched here.
    if (linha < -1 || linha >= rowCount())
        linha = rowCount() > 0 ? rowCount() - 1 : -1;
    if (linha == m_linhaAtual)
        return;
    m_linhaAtual = linha;
    emit linhaAtualMudou(linha);
}

bool TDataset::proximo()
{
    // When the current row is the last loaded one, the next block is read first, so stepping
    // covers the whole result.
    if (m_linhaAtual + 1 >= rowCount() && canFetchMore())
        fetchMore();
    if (m_linhaAtual + 1 >= rowCount())
        return false;
    irPara(m_linhaAtual + 1);
    return true;
}

int TDataset::colunaDe(const QString& nomeCampo) const
{
    // Index in the column structure, -1 when absent; QSqlRecord compares names without case.
    return record().indexOf(nomeCampo);
}

QVariant TDataset::campo(const QString& nomeCampo) const
{
    return valor(m_linhaAtual, nomeCampo);
}

QVariant TDataset::valor(int linha, const QString& nomeCampo) const
{
    if (linha < 0 || linha >= rowCount())
        return QVariant();
    const int coluna = colunaDe(nomeCampo);
    if (coluna < 0)
        return QVariant();
    return m_valores.at(linha).at(coluna);
}

bool TDataset::localizar(const QString& nomeCampo, const QVariant& procurado, bool prefixo)
{
    const int coluna = colunaDe(nomeCampo);
    if (coluna < 0)
        return false;
    const QString alvo = procurado.toString();
    // Walks loaded rows and fetches further blocks as needed, so a match past the first block is
    // found; no match reads the whole result.
    for (int linha = 0;; ++linha) {
        if (linha >= rowCount()) {
            if (!canFetchMore())
                return false;
            fetchMore();
            if (linha >= rowCount())
                return false;
        }
        const QVariant& v = m_valores.at(linha).at(coluna);
        // Exact mode accepts equal variants or equal text, e.g. an int 5 matches a search for "5".
        const bool achou =
            prefixo ? v.toString().startsWith(alvo, Qt::CaseInsensitive) : v == procurado || v.toString() == alvo;
        if (achou) {
            irPara(linha);
            return true;
        }
    }
}

void TDataset::definirTitulo(const QString& nomeCampo, const QString& titulo)
{
    // Keys are upper-cased here and in headerData, so a title matches its field in any case;
    // m_titulos is never cleared by reopening.
    m_titulos.insert(nomeCampo.toUpper(), titulo);
}

QVariant TDataset::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const QString campo = m_estrutura.fieldName(section);
        const auto it = m_titulos.constFind(campo.toUpper());
        if (it != m_titulos.constEnd())
            return *it;
        // Without a title the field name shows; past the known columns the base class default is
        // used.
        if (!campo.isEmpty())
            return campo;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant TDataset::data(const QModelIndex& item, int role) const
{
    if (!item.isValid() || item.row() >= rowCount() || item.column() >= columnCount() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const QVariant& v = m_valores.at(item.row()).at(item.column());
    // Edit role gets the raw value; a null shows as an empty string instead of an invalid variant.
    if (role != Qt::DisplayRole || v.isNull())
        return role == Qt::DisplayRole && v.isNull() ? QVariant(QString()) : v;
    // datas e valores aparecem nas grades como o resto do programa os mostra
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return TextoDeData(v.toDate());
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    case QMetaType::Double:
        return FormatarValor(v.toDouble());
    default:
        return v;
    }
}

void TDataset::vincular(QAbstractItemView* grade)
{
    grade->setModel(this);
    auto sincronizarGrade = [this, grade](int linha) {
        // The view may have received another model since binding, while this connection remains.
        if (grade->model() != this)
            return;
        const QModelIndex atual = grade->currentIndex();
        if (linha < 0) {
            // The reverse connection ignores the invalid index this produces, so the dataset keeps
            // -1.
            grade->selectionModel()->clearCurrentIndex();
            return;
        }
        // Keeps the user's column, and skips a row that is already current, which stops the loop
        // between currentRowChanged and irPara.
        if (!atual.isValid() || atual.row() != linha)
            grade->setCurrentIndex(index(linha, atual.isValid() ? atual.column() : 0));
    };
    connect(this, &TDataset::linhaAtualMudou, grade, sincronizarGrade);
    // A reset clears the view's current index; this restores it from m_linhaAtual.
    connect(this, &QAbstractItemModel::modelReset, grade, [this, sincronizarGrade] { sincronizarGrade(m_linhaAtual); });
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
        if (atual.isValid())
            irPara(atual.row());
    });
    sincronizarGrade(m_linhaAtual);
}

void TDataset::vincular(QComboBox* lista, const QString& campoMostrado)
{
    lista->setModel(this);
    auto ajustarColuna = [this, lista, campoMostrado] {
        const int coluna = colunaDe(campoMostrado);
        if (coluna >= 0)
            lista->setModelColumn(coluna);
        // The combo index follows the dataset row one to one; -1 leaves the combo empty.
        lista->setCurrentIndex(m_linhaAtual);
    };
    ajustarColuna();
    connect(this, &QAbstractItemModel::modelReset, lista, ajustarColuna);
    connect(this, &TDataset::linhaAtualMudou, lista, [lista](int linha) {
        if (lista->currentIndex() != linha)
            lista->setCurrentIndex(linha);
    });
    // A negative index (empty or cleared combo) does not clear the dataset row.
    connect(lista, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int linha) {
        if (linha >= 0)
            irPara(linha);
    });
}
