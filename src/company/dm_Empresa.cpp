// Operações dos dados da empresa (a única linha de EMPRESA).
#include <QFileInfo>

#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"

namespace {
// Texto nulo vira o vazio: um logo que sumiu (caminho lembrado vazio) grava '' e não NULL
QString naoNulo(const QString& texto)
{
    return texto.isNull() ? QStringLiteral("") : texto;
}
} // namespace

bool TModuloDados::ExisteCNPJEmpresa()
{
    // Counts every row of EMPRESA without looking at the CNPJ column, so any row at all makes this
    // true. COALESCE keeps the value at 0 instead of null before toInt, and a value that can't be
    // read also gives 0, which means false.
    return LerValor({QStringLiteral("SELECT COALESCE(COUNT(*),0) AS QT FROM EMPRESA")}).toInt() > 0;
}

TEmpresa TModuloDados::FEmpresa()
{
    const QSqlRecord r = LerRegistro({QStringLiteral("SELECT * FROM EMPRESA")});
    // If the record lacks a column, r.value returns an invalid QVariant that texto turns into an
    // empty string, so an absent column yields an empty field and no error.
    auto texto = [&r](const char* coluna) { return r.value(QString::fromLatin1(coluna)).toString(); };
    TEmpresa e;
    e.var_NOEMPRESA = texto("NOME");
    e.var_Telefone = texto("TELEFONE");
    e.var_Endereco = texto("ENDERECO");
    e.var_Cidade = texto("CIDADE");
    e.var_email = texto("EMAIL");
    e.var_site = texto("SITE");
    e.var_Bairro = texto("BAIRRO");
    e.var_LOGO = texto("LOGO");
    e.var_SUBtitulo = texto("SUBTITULO");
    e.var_Frase = texto("FRASE");
    e.var_CNPJ = texto("CNPJ");
    e.var_IE = texto("IE");
    e.var_UF = texto("UF");
    e.var_CEP = texto("CEP");
    // sem linha, ou garantia nunca gravada: os 30 dias que a OS impressa sempre declarou
    const QVariant dias = r.value(QStringLiteral("DIAS_GARANTIA"));
    // Only a null or absent value becomes 30. A stored 0 is not null, so it stays 0.
    e.var_DIAS_GARANTIA = dias.isNull() ? 30 : dias.toInt();
    e.var_PIX_CHAVE = texto("PIX_CHAVE");
    e.var_PIX_NOME = texto("PIX_NOME");
    e.var_PIX_CIDADE = texto("PIX_CIDADE");
    return e;
}

// Creates the row with CDCONTROLE fixed at 1, the key the form later passes to
// SalvarDadosdaEmpresa. DIAS_GARANTIA and the PIX columns are not in this INSERT;
// SalvarGarantiaEPix writes them afterwards.
void TModuloDados::InserirEmpresa(const QString& vNOME, const QString& vENDERECO, const QString& vBAIRRO,
                                  const QString& vCIDADE, const QString& vTELEFONE, const QString& vEMAIL,
                                  const QString& vSITE, const QString& vLOGO, const QString& vSUBTITULO,
                                  const QString& vFRASE, const QString& vCNPJ, const QString& vIE, const QString& vUF,
                                  const QString& vCEP)
{
    // Each text placeholder is bound below through naoNulo, so a blank field that arrives as a
    // null QString is stored as '' and not as NULL.
    Executar({QStringLiteral("INSERT INTO EMPRESA(CDCONTROLE,NOME,"),
              QStringLiteral("ENDERECO,"),
              QStringLiteral("BAIRRO,"),
              QStringLiteral("CIDADE,"),
              QStringLiteral("TELEFONE,"),
              QStringLiteral("EMAIL,"),
              QStringLiteral("SITE,"),
              QStringLiteral("LOGO,"),
              QStringLiteral("SUBTITULO,"),
              QStringLiteral("FRASE,"),
              QStringLiteral("CNPJ,"),
              QStringLiteral("IE,"),
              QStringLiteral("UF,"),
              QStringLiteral("CEP)"),
              QStringLiteral("VALUES"),
              QStringLiteral("(:CDCONTROLE, :NOME,"),
              QStringLiteral(":ENDERECO,"),
              QStringLiteral(":BAIRRO,"),
              QStringLiteral(":CIDADE,"),
              QStringLiteral(":TELEFONE,"),
              QStringLiteral(":EMAIL,"),
              QStringLiteral(":SITE,"),
              QStringLiteral(":LOGO,"),
              QStringLiteral(":SUBTITULO,"),
              QStringLiteral(":FRASE,"),
              QStringLiteral(":CNPJ,"),
              QStringLiteral(":IE,"),
              QStringLiteral(":UF,"),
              QStringLiteral(":CEP)")},
             {{QStringLiteral("CDCONTROLE"), 1},
              {QStringLiteral("NOME"), naoNulo(vNOME)},
              {QStringLiteral("ENDERECO"), naoNulo(vENDERECO)},
              {QStringLiteral("BAIRRO"), naoNulo(vBAIRRO)},
              {QStringLiteral("CIDADE"), naoNulo(vCIDADE)},
              {QStringLiteral("TELEFONE"), naoNulo(vTELEFONE)},
              {QStringLiteral("EMAIL"), naoNulo(vEMAIL)},
              {QStringLiteral("SITE"), naoNulo(vSITE)},
              {QStringLiteral("LOGO"), naoNulo(vLOGO)},
              {QStringLiteral("SUBTITULO"), naoNulo(vSUBTITULO)},
              {QStringLiteral("FRASE"), naoNulo(vFRASE)},
              {QStringLiteral("CNPJ"), naoNulo(vCNPJ)},
              {QStringLiteral("IE"), naoNulo(vIE)},
              {QStringLiteral("UF"), naoNulo(vUF)},
              {QStringLiteral("CEP"), naoNulo(vCEP)}});
}

// Rewrites the fourteen text columns of the row whose CDCONTROLE equals vCdControle. A key with no
// row changes nothing. DIAS_GARANTIA and the PIX columns are left as they are.
void TModuloDados::SalvarDadosdaEmpresa(int vCdControle, const QString& vNomeEmpresa, const QString& vEndereco,
                                        const QString& vBairro, const QString& vCidade, const QString& vTelefone,
                                        const QString& vEmail, const QString& vSite, const QString& vLogo,
                                        const QString& vSubtitulo, const QString& vFrase, const QString& vCnpj,
                                        const QString& vIE, const QString& vUF, const QString& vCEP)
{
    Executar({QStringLiteral("UPDATE EMPRESA SET"), QStringLiteral("NOME      = :NOME,"),
              QStringLiteral("ENDERECO  = :ENDERECO,"), QStringLiteral("BAIRRO    = :BAIRRO,"),
              QStringLiteral("CIDADE    = :CIDADE,"), QStringLiteral("TELEFONE  = :TELEFONE,"),
              QStringLiteral("EMAIL     = :EMAIL,"), QStringLiteral("SITE      = :SITE,"),
              QStringLiteral("LOGO      = :LOGO,"), QStringLiteral("SUBTITULO = :SUBTITULO,"),
              QStringLiteral("FRASE     = :FRASE,"), QStringLiteral("CNPJ      = :CNPJ,"),
              QStringLiteral("IE        = :IE,"), QStringLiteral("UF        = :UF,"),
              QStringLiteral("CEP        =:CEP"), QStringLiteral("WHERE CDCONTROLE = :CDCONTROLE")},
             {{QStringLiteral("NOME"), naoNulo(vNomeEmpresa)},
              {QStringLiteral("ENDERECO"), naoNulo(vEndereco)},
              {QStringLiteral("BAIRRO"), naoNulo(vBairro)},
              {QStringLiteral("CIDADE"), naoNulo(vCidade)},
              {QStringLiteral("TELEFONE"), naoNulo(vTelefone)},
              {QStringLiteral("EMAIL"), naoNulo(vEmail)},
              {QStringLiteral("SITE"), naoNulo(vSite)},
              {QStringLiteral("LOGO"), naoNulo(vLogo)},
              {QStringLiteral("SUBTITULO"), naoNulo(vSubtitulo)},
              {QStringLiteral("FRASE"), naoNulo(vFrase)},
              {QStringLiteral("CNPJ"), naoNulo(vCnpj)},
              {QStringLiteral("IE"), naoNulo(vIE)},
              {QStringLiteral("UF"), naoNulo(vUF)},
              {QStringLiteral("CEP"), naoNulo(vCEP)},
              {QStringLiteral("CDCONTROLE"), vCdControle}});
}

// There is no WHERE clause, so every row of EMPRESA gets these values and no key is needed. That
// lets it run right after InserirEmpresa in the same transaction. Unlike the other writers, these
// texts skip naoNulo, so a null QString reaches the bind unchanged.
void TModuloDados::SalvarGarantiaEPix(int vDias, const QString& vChave, const QString& vNome, const QString& vCidade)
{
    Executar({QStringLiteral("UPDATE EMPRESA SET"), QStringLiteral("DIAS_GARANTIA = :DIAS_GARANTIA,"),
              QStringLiteral("PIX_CHAVE = :PIX_CHAVE,"), QStringLiteral("PIX_NOME = :PIX_NOME,"),
              QStringLiteral("PIX_CIDADE = :PIX_CIDADE")},
             {{QStringLiteral("DIAS_GARANTIA"), vDias},
              {QStringLiteral("PIX_CHAVE"), vChave},
              {QStringLiteral("PIX_NOME"), vNome},
              {QStringLiteral("PIX_CIDADE"), vCidade}});
}

// Looks only for logo.png in the folder returned by PastaAplicacao and ignores the LOGO column.
// The two texts are joined as they are, and a missing file gives a null QString.
QString TModuloDados::Logo()
{
    const QString caminho = PastaAplicacao() + QStringLiteral("logo.png");
    return QFileInfo::exists(caminho) ? caminho : QString();
}
