// Operações do módulo de dados sobre fornecedores (FORNECEDOR).
#include "core/u_ModuloDados.h"

// Replaces whatever query Qry_fornecedores held, for example a BuscarFornecedor search, with the
// whole FORNECEDOR table. The register form calls it when it opens and after each save.
void TModuloDados::AbrirFornecedores()
{
    Qry_fornecedores->fechar();
    Qry_fornecedores->setSQL({QStringLiteral("SELECT * FROM FORNECEDOR")});
    Qry_fornecedores->abrir();
}

// Runs the typed-text search on the same Qry_fornecedores dataset that the list dialog shows, so
// it discards the full list loaded by AbrirFornecedores. An empty text is passed unchanged to
// BUSCA_TRECHO.
void TModuloDados::BuscarFornecedor(const QString& vRazaoSocial)
{
    Qry_fornecedores->fechar();
    // as linhas e a ordem de RAZAOSOCIAL LIKE '%texto%' ORDER BY RAZAOSOCIAL, pelo índice dos trechos
    Qry_fornecedores->setSQL({QStringLiteral("SELECT F.* FROM BUSCA_TRECHO('F', :RAZAOSOCIAL) B"),
                              QStringLiteral("JOIN FORNECEDOR F ON F.CDCONTROLE = B.CHAVE")});
    Qry_fornecedores->setParametro(QStringLiteral("RAZAOSOCIAL"), vRazaoSocial);
    Qry_fornecedores->abrir();
}

// Reads one supplier by primary key straight from the table rather than from a grid row, so the
// register form edits the stored values. When no row matches, the empty record makes it return a
// default-constructed TFornecedor without reading any field.
TFornecedor TModuloDados::Fornecedor(int vCdControle)
{
    const QSqlRecord r = LerRegistro({QStringLiteral("SELECT * FROM FORNECEDOR WHERE CDCONTROLE = :CDCONTROLE")},
                                     {{QStringLiteral("CDCONTROLE"), vCdControle}});
    TFornecedor f;
    if (r.isEmpty())
        return f;
    // Each member is filled by column name; QSqlRecord::value gives an invalid QVariant for a name
    // the query lacks, so a renamed column would yield an empty value rather than an error.
    f.vCDCONTROLE = r.value(QStringLiteral("CDCONTROLE")).toInt();
    f.vRAZAOSOCIAL = r.value(QStringLiteral("RAZAOSOCIAL")).toString();
    f.vENDERECO = r.value(QStringLiteral("ENDERECO")).toString();
    f.vEMAIL = r.value(QStringLiteral("EMAIL")).toString();
    f.vCELULAR = r.value(QStringLiteral("CELULAR")).toString();
    f.vCEP = r.value(QStringLiteral("CEP")).toString();
    f.vCIDADE = r.value(QStringLiteral("CIDADE")).toString();
    f.vUF = r.value(QStringLiteral("UF")).toString();
    f.vCNPJ = r.value(QStringLiteral("CNPJ")).toString();
    f.vIE = r.value(QStringLiteral("IE")).toString();
    return f;
}

namespace {
// Builds the nine named parameters shared by the insert and the update, so both statements must
// keep placeholders with exactly these names. CDCONTROLE is not among them: the insert leaves it
// out and the update adds it separately.
TParametros parametrosDoFornecedor(const QString& vRAZAOSOCIAL, const QString& vENDERECO, const QString& vEMAIL,
                                   const QString& vCELULAR, const QString& vCEP, const QString& vCIDADE,
                                   const QString& vUF, const QString& vCNPJ, const QString& vIE)
{
    return {{QStringLiteral("RAZAOSOCIAL"), vRAZAOSOCIAL},
            {QStringLiteral("ENDERECO"), vENDERECO},
            {QStringLiteral("EMAIL"), vEMAIL},
            {QStringLiteral("CELULAR"), vCELULAR},
            {QStringLiteral("CEP"), vCEP},
            {QStringLiteral("CIDADE"), vCIDADE},
            {QStringLiteral("UF"), vUF},
            {QStringLiteral("CNPJ"), vCNPJ},
            {QStringLiteral("IE"), vIE}};
}
} // namespace

// Inserts a new supplier. CDCONTROLE is not in the column list, so its value is not supplied here,
// and the new key is not returned to the caller.
void TModuloDados::CadastrarFornecedor(const QString& vRAZAOSOCIAL, const QString& vENDERECO, const QString& vEMAIL,
                                       const QString& vCELULAR, const QString& vCEP, const QString& vCIDADE,
                                       const QString& vUF, const QString& vCNPJ, const QString& vIE)
{
    Executar({QStringLiteral("INSERT INTO FORNECEDOR("),
              QStringLiteral("RAZAOSOCIAL,"),
              QStringLiteral("ENDERECO,"),
              QStringLiteral("EMAIL,"),
              QStringLiteral("CELULAR,"),
              QStringLiteral("CEP,"),
              QStringLiteral("CIDADE,"),
              QStringLiteral("UF,"),
              QStringLiteral("CNPJ,"),
              QStringLiteral("IE )"),
              QStringLiteral("VALUES("),
              QStringLiteral(":RAZAOSOCIAL,"),
              QStringLiteral(":ENDERECO,"),
              QStringLiteral(":EMAIL,"),
              QStringLiteral(":CELULAR,"),
              QStringLiteral(":CEP,"),
              QStringLiteral(":CIDADE,"),
              QStringLiteral(":UF,"),
              QStringLiteral(":CNPJ,"),
              QStringLiteral(":IE )")},
             parametrosDoFornecedor(vRAZAOSOCIAL, vENDERECO, vEMAIL, vCELULAR, vCEP, vCIDADE, vUF, vCNPJ, vIE));
}

// Overwrites all nine columns of the row whose CDCONTROLE matches, so fields left empty on screen
// become empty columns. A code with no matching row changes no row.
void TModuloDados::AlterarFornecedor(int vCdControle, const QString& vRAZAOSOCIAL, const QString& vENDERECO,
                                     const QString& vEMAIL, const QString& vCELULAR, const QString& vCEP,
                                     const QString& vCIDADE, const QString& vUF, const QString& vCNPJ,
                                     const QString& vIE)
{
    TParametros parametros =
        parametrosDoFornecedor(vRAZAOSOCIAL, vENDERECO, vEMAIL, vCELULAR, vCEP, vCIDADE, vUF, vCNPJ, vIE);
    parametros.append({QStringLiteral("CDCONTROLE"), vCdControle});
    Executar({QStringLiteral("UPDATE FORNECEDOR"), QStringLiteral("SET"), QStringLiteral("RAZAOSOCIAL = :RAZAOSOCIAL,"),
              QStringLiteral("ENDERECO    = :ENDERECO,"), QStringLiteral("EMAIL       = :EMAIL,"),
              QStringLiteral("CELULAR     = :CELULAR,"), QStringLiteral("CEP         = :CEP,"),
              QStringLiteral("CIDADE      = :CIDADE,"), QStringLiteral("UF          = :UF,"),
              QStringLiteral("CNPJ        = :CNPJ,"), QStringLiteral("IE          = :IE"),
              QStringLiteral("WHERE CDCONTROLE = :CDCONTROLE")},
             parametros);
}
