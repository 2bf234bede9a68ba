// Operações de clientes e cidades do módulo de dados.
#include "core/u_ModuloDados.h"

void TModuloDados::AbreCidades()
{
    // Closing before opening makes the query run again, so rows changed since the last open show
    // up.
    Qry_Cidades->fechar();
    Qry_Cidades->abrir();
}

void TModuloDados::AbreClientes()
{
    // o SQL e o parâmetro ficam como a última busca os deixou
    Qry_Clientes->fechar();
    Qry_Clientes->abrir();
}

void TModuloDados::BuscarCliente(const QString& vNome)
{
    // The query is closed before its SQL is replaced; later AbreClientes calls repeat this search.
    Qry_Clientes->fechar();
    // as linhas e a ordem de NOME LIKE '%vNome%' ORDER BY NOME, achadas pelo índice dos trechos
    Qry_Clientes->setSQL({QStringLiteral("SELECT C.* FROM BUSCA_TRECHO('C', :NOME) B"),
                          QStringLiteral("JOIN CLIENTES C ON C.CDCONTROLE = B.CHAVE")});
    Qry_Clientes->setParametro(QStringLiteral("NOME"), vNome);
    Qry_Clientes->abrir();
}

void TModuloDados::BuscarClientePeloInicio(const QString& vInicio)
{
    // STARTING WITH usa o índice do nome, a cada tecla
    Qry_Clientes->fechar();
    Qry_Clientes->setSQL({QStringLiteral("SELECT * FROM CLIENTES"), QStringLiteral("WHERE"),
                          QStringLiteral("NOME STARTING WITH :NOME"), QStringLiteral("ORDER BY NOME")});
    // A null vInicio becomes an empty, non-null text, and STARTING WITH '' matches every name, so
    // an empty field lists all clients in name order.
    Qry_Clientes->setParametro(QStringLiteral("NOME"), vInicio.isNull() ? QStringLiteral("") : vInicio);
    Qry_Clientes->abrir();
}

bool TModuloDados::ClienteJaExiste(const QString& vNome)
{
    const TParametros nome{{QStringLiteral("NOME"), vNome}};
    // A count below 1 returns false and leaves vCDCONTROLE_CLIENTE as it was; otherwise a second
    // query writes into it the code of a client with exactly that name.
    if (LerValor({QStringLiteral("SELECT COUNT(*) QT FROM CLIENTES WHERE NOME = :NOME")}, nome).toInt() < 1)
        return false;
    vCDCONTROLE_CLIENTE =
        LerValor({QStringLiteral("SELECT CDCONTROLE FROM CLIENTES WHERE NOME = :NOME")}, nome).toInt();
    return true;
}

bool TModuloDados::VerificaCPFExistente(const QString& vCPF)
{
    const TParametros cpf{{QStringLiteral("CPF"), vCPF}};
    // Same two steps as ClienteJaExiste, by exact CPF: false keeps vCDCONTROLE_CLIENTE, and true
    // overwrites it with a matching client's code.
    if (LerValor({QStringLiteral("SELECT COUNT(*) QT"), QStringLiteral("FROM CLIENTES"), QStringLiteral("WHERE"),
                  QStringLiteral("CPF = :CPF")},
                 cpf)
            .toInt() < 1)
        return false;
    vCDCONTROLE_CLIENTE = LerValor({QStringLiteral("SELECT CDCONTROLE FROM CLIENTES WHERE CPF = :CPF")}, cpf).toInt();
    return true;
}

TCliente TModuloDados::FCliente(int vControle)
{
    // Each field is read from the record by column name. A name the record lacks gives an invalid
    // QVariant, so ints become 0 and texts become empty.
    const QSqlRecord r = LerRegistro({QStringLiteral("SELECT * FROM CLIENTES WHERE CDCONTROLE = :CDCONTROLE")},
                                     {{QStringLiteral("CDCONTROLE"), vControle}});
    TCliente c;
    c.var_CDCONTROLE = r.value(QStringLiteral("CDCONTROLE")).toInt();
    c.var_NOME = r.value(QStringLiteral("NOME")).toString();
    c.var_ENDERECO = r.value(QStringLiteral("ENDERECO")).toString();
    c.var_NUMERO = r.value(QStringLiteral("NUMERO")).toString();
    c.var_BAIRRO = r.value(QStringLiteral("BAIRRO")).toString();
    c.var_CDCIDADE = r.value(QStringLiteral("CDCIDADE")).toInt();
    c.var_CELULAR = r.value(QStringLiteral("CELULAR")).toString();
    c.var_CPF = r.value(QStringLiteral("CPF")).toString();
    c.var_RG = r.value(QStringLiteral("RG")).toString();
    c.var_OBS = r.value(QStringLiteral("OBS")).toString();
    return c;
}

void TModuloDados::GravarCliente(const QString& vNome, const QString& vEndereco, const QString& vNumero,
                                 const QString& vBairro, int vCdCidade, const QString& vCelular, const QString& vCPF,
                                 const QString& vRG, const QString& vOBS, const QString& vCEP)
{
    // Placeholders are bound by name, so this list's order need not follow the column list; no
    // CDCONTROLE is sent.
    Executar({QStringLiteral("INSERT INTO CLIENTES"),
              QStringLiteral("(NOME,ENDERECO,NUMERO,BAIRRO,CDCIDADE,CELULAR,CPF,RG,OBS,CEP)"), QStringLiteral("VALUES"),
              QStringLiteral("(:NOME,:ENDERECO,:NUMERO,:BAIRRO,:CDCIDADE,:CELULAR,:CPF,:RG,:OBS, :CEP)")},
             {{QStringLiteral("NOME"), vNome},
              {QStringLiteral("ENDERECO"), vEndereco},
              {QStringLiteral("NUMERO"), vNumero},
              {QStringLiteral("BAIRRO"), vBairro},
              {QStringLiteral("CDCIDADE"), vCdCidade},
              {QStringLiteral("CELULAR"), vCelular},
              {QStringLiteral("CPF"), vCPF},
              {QStringLiteral("RG"), vRG},
              {QStringLiteral("OBS"), vOBS},
              {QStringLiteral("CEP"), vCEP}});
}

void TModuloDados::Alterarcliente(int vControle, const QString& vNome, const QString& vEndereco, const QString& vNumero,
                                  const QString& vBairro, int vCdCidade, const QString& vCelular, const QString& vCPF,
                                  const QString& vRG, const QString& vOBS, const QString& vCEP)
{
    // Every listed column is overwritten, so callers must pass unchanged fields too; an id that
    // matches no row changes nothing in the table.
    Executar({QStringLiteral("UPDATE CLIENTES"), QStringLiteral("SET NOME     = :NOME,"),
              QStringLiteral("    ENDERECO = :ENDERECO,"), QStringLiteral("    NUMERO   = :NUMERO,"),
              QStringLiteral("    BAIRRO   = :BAIRRO,"), QStringLiteral("    CDCIDADE = :CDCIDADE,"),
              QStringLiteral("    CELULAR  = :CELULAR,"), QStringLiteral("    CPF      = :CPF,"),
              QStringLiteral("    RG       = :RG,"), QStringLiteral("    OBS      = :OBS,"),
              QStringLiteral("    CEP      = :CEP"), QStringLiteral("WHERE CDCONTROLE = :CDCONTROLE")},
             {{QStringLiteral("NOME"), vNome},
              {QStringLiteral("ENDERECO"), vEndereco},
              {QStringLiteral("NUMERO"), vNumero},
              {QStringLiteral("BAIRRO"), vBairro},
              {QStringLiteral("CDCIDADE"), vCdCidade},
              {QStringLiteral("CELULAR"), vCelular},
              {QStringLiteral("CPF"), vCPF},
              {QStringLiteral("RG"), vRG},
              {QStringLiteral("OBS"), vOBS},
              {QStringLiteral("CEP"), vCEP},
              {QStringLiteral("CDCONTROLE"), vControle}});
}

void TModuloDados::ExcluirCliente(int vControle)
{
    Executar(
        {QStringLiteral("DELETE FROM CLIENTES"), QStringLiteral("WHERE"), QStringLiteral("CDCONTROLE = :CDCONTROLE")},
        {{QStringLiteral("CDCONTROLE"), vControle}});
}

QString TModuloDados::NomedaCidade(int vCdcontrole)
{
    // Besides returning the name, this stores city, UF and code in vCidade, vUF and vp_cdcidade; a
    // record without CIDADE or UF leaves those texts empty but still sets vp_cdcidade.
    const QSqlRecord r = LerRegistro({QStringLiteral("SELECT CIDADE,UF FROM CIDADES WHERE CONTROLE = :CONTROLE")},
                                     {{QStringLiteral("CONTROLE"), vCdcontrole}});
    vCidade = r.value(QStringLiteral("CIDADE")).toString();
    vUF = r.value(QStringLiteral("UF")).toString();
    vp_cdcidade = vCdcontrole;
    return vCidade;
}

int TModuloDados::RetornaCIDADE_CEP(const QString& vp_CEP)
{
    // Returns the CONTROLE of a city with that CEP; a record without CONTROLE gives 0.
    return LerRegistro({QStringLiteral("SELECT * FROM CIDADES WHERE CEP = :CEP")}, {{QStringLiteral("CEP"), vp_CEP}})
        .value(QStringLiteral("CONTROLE"))
        .toInt();
}

int TModuloDados::RetornaCIDADE_IBGE(const QString& vp_IBGE)
{
    bool numero = false;
    const int codigo = vp_IBGE.trimmed().toInt(&numero);
    // Only a positive integer after trimming is looked up: "  42 " queries 42, while "", "abc",
    // "0" or "-5" return 0 without any query.
    if (!numero || codigo <= 0)
        return 0;
    return LerValor({QStringLiteral("SELECT CONTROLE FROM CIDADES WHERE CODCIDADE = :CODCIDADE")},
                    {{QStringLiteral("CODCIDADE"), codigo}})
        .toInt();
}

void TModuloDados::Ds_ClientesDataChange()
{
    // linhaAtual below 0 means there is no current row, as in an empty result, so the previous
    // code is kept.
    if (Qry_Clientes->linhaAtual() >= 0)
        vCDCONTROLE_CLIENTE = Qry_Clientes->campo(QStringLiteral("CDCONTROLE")).toInt();
}

void TModuloDados::Ds_CidadesDataChange()
{
    // Same rule for the city code kept in vp_cdcidade.
    if (Qry_Cidades->linhaAtual() >= 0)
        vp_cdcidade = Qry_Cidades->campo(QStringLiteral("CONTROLE")).toInt();
}
