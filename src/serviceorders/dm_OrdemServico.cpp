// Operações do módulo de dados sobre ordens de serviço: numeração, a OS, suas linhas de serviço,
// o catálogo de marcas e modelos.
#include <QDateTime>

#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "core/u_Valores.h"
#include "serviceorders/u_RegrasOS.h"

namespace {
// A null column gives an empty string instead of converting a null date.
QString textoDeData(const QVariant& v)
{
    return v.isNull() ? QString() : TextoDeData(v.toDate());
}

// "vazio" gravado como texto vazio, e não como nulo (RETORNO e FORMA_PAGAMENTO são lidos assim)
QString textoNaoNulo(const QString& texto)
{
    // A null QString would be bound as SQL NULL. The empty literal is stored as text instead.
    return texto.isNull() ? QStringLiteral("") : texto;
}

// figura vazia fica nula na base, e não um blob de zero bytes
QVariant blob(const QByteArray& bytes)
{
    // Both a null array and a zero-length one count as empty here.
    return bytes.isEmpty() ? Nulo<QByteArray>() : QVariant(bytes);
}
} // namespace

//--------------------------------------------------------------------------------------------------
// Numeração
//--------------------------------------------------------------------------------------------------

int TModuloDados::NumeroNovaOS()
{
    // o número fica desta estação até a OS ser gravada ou abandonada: outra estação que pedir
    // ao mesmo tempo recebe o seguinte
    const int numero = reservarNumero(TNumeroAberto::OrdemServico);
    // reservarNumero runs outside the try, so its own failures propagate. Only EEsperaEsgotada
    // while recording the counter is swallowed, and the reserved number is still returned even
    // when the counter was not updated.
    try {
        // o contador só registra o último número entregue: se outra estação o está gravando
        // agora, o registro dela (de um número tão novo quanto) vale, e esta não espera nada: com
        // oito estações pedindo números, esperar pela linha única do contador enfileirava todas
        TEsperaCurta curta(*this, std::chrono::milliseconds(0));
        // Whether a counter row exists decides between updating it and inserting the first one.
        if (ExisteControledeOrdemdeServicoGerado())
            IncrementaNovaOrdemnoControle();
        else
            CriaNovoControleOrdem();
    } catch (const EEsperaEsgotada&) {
    }
    return numero;
}

// True as soon as CONTROLE_ORDENS has any row.
bool TModuloDados::ExisteControledeOrdemdeServicoGerado()
{
    return LerValor({QStringLiteral("SELECT COALESCE(COUNT(*),0) AS QT FROM CONTROLE_ORDENS")}).toInt() > 0;
}

int TModuloDados::UltimaOrdemdeServico()
{
    // On an empty ORDEM_SERVICO, MAX gives NULL and toInt gives 0, so the next number derived from
    // it is 1.
    return LerValor({QStringLiteral("SELECT MAX(NROS) NROS FROM ORDEM_SERVICO")}).toInt();
}

namespace {
// O número que o contador registra: o que esta estação tem aberto, ou o maior gravado + 1
// (só consultado quando a estação não tem número aberto).
int numeroEntregue(TModuloDados& dm, int reservado)
{
    // A reserved number wins. For example, reservado 57 is recorded as 57, while reservado 0 with
    // a highest saved order of 120 is recorded as 121.
    return reservado > 0 ? reservado : dm.UltimaOrdemdeServico() + 1;
}
} // namespace

// The UPDATE has no WHERE, so it rewrites every row of CONTROLE_ORDENS. The time part is always
// 00:00 of Hoje().
void TModuloDados::IncrementaNovaOrdemnoControle()
{
    // o número não sai do contador; ele só registra o último entregue, a quem e quando
    Executar(
        {QStringLiteral("UPDATE"), QStringLiteral("CONTROLE_ORDENS"), QStringLiteral("SET"),
         QStringLiteral("NRO_DA_ULTIMA_ORDEM = :NRO_DA_ULTIMA_ORDEM,"),
         QStringLiteral("COMPUTADOR_GEROU = :COMPUTADOR_GEROU,"),
         QStringLiteral("DATAEHORAGERACAO = :DATAEHORAGERACAO")},
        {{QStringLiteral("NRO_DA_ULTIMA_ORDEM"), numeroEntregue(*this, numeroReservado(TNumeroAberto::OrdemServico))},
         {QStringLiteral("COMPUTADOR_GEROU"), PegaONomedoComputador()},
         {QStringLiteral("DATAEHORAGERACAO"), QDateTime(Hoje(), QTime(0, 0))}});
}

// Creates the counter row the first time, using the same values as the update.
void TModuloDados::CriaNovoControleOrdem()
{
    Executar(
        {QStringLiteral("INSERT INTO CONTROLE_ORDENS(NRO_DA_ULTIMA_ORDEM, COMPUTADOR_GEROU, DATAEHORAGERACAO)"),
         QStringLiteral("VALUES (:NRO_DA_ULTIMA_ORDEM, :COMPUTADOR_GEROU, :DATAEHORAGERACAO)")},
        {{QStringLiteral("NRO_DA_ULTIMA_ORDEM"), numeroEntregue(*this, numeroReservado(TNumeroAberto::OrdemServico))},
         {QStringLiteral("COMPUTADOR_GEROU"), PegaONomedoComputador()},
         {QStringLiteral("DATAEHORAGERACAO"), QDateTime(Hoje(), QTime(0, 0))}});
}

int TModuloDados::RetornaUltimaOrdem()
{
    // Returns whatever number the counter last recorded, which NumeroNovaOS may have skipped
    // updating after a lock timeout.
    return LerValor({QStringLiteral("SELECT NRO_DA_ULTIMA_ORDEM FROM CONTROLE_ORDENS")}).toInt();
}

//--------------------------------------------------------------------------------------------------
// A ordem de serviço
//--------------------------------------------------------------------------------------------------

void TModuloDados::GravarOS(int vNROS, int vCDCLIENTE, const QString& vDATAOS, const QString& vSTATUS,
                            const QString& vTPAPARELHO, const QString& vMARCA, const QString& vMODELO,
                            const QString& vIMEI, const QString& vOBSERVACAO, const QString& vSEM_CHIP,
                            const QString& vNAO_LIGA, const QString& vCARREGADOR, const QString& vSEM_TAMPA_BATERIA,
                            const QString& vCARTAO_MEMORIA, const QString& vLENTE_RISCADA,
                            const QString& vLENTE_TRINCADA, const QString& vDISPLAY_TRINCADO,
                            const QString& vCARCACA_TRINCADA, const QString& vCARCACA_RISCADA, double vVALOR_TOTAL,
                            const QString& vRETORNO, const QString& vDATA_RETORNO, const QString& vDATA_FINALIZADO,
                            const QString& vDATA_RETIRADA, const QString& vDATA_DEVOLUCAO, const QString& vFUNCIONARIO,
                            const QString& vSENHA, const QByteArray& vSIMBOLO_ACESSO)
{
    // retorno e datas chegam mas não são gravados: ficam nulos até a primeira alteração
    Q_UNUSED(vRETORNO)
    Q_UNUSED(vDATA_RETORNO)
    Q_UNUSED(vDATA_FINALIZADO)
    Q_UNUSED(vDATA_RETIRADA)
    Q_UNUSED(vDATA_DEVOLUCAO)
    const QDate dataOS = DataDeTexto(vDATAOS);
    // a OS e a liberação do seu número juntas: gravada, o número deixa de ser desta estação
    const QString nr = QString::number(vNROS);
    // GravarAcao gets the action key, the success message and the failure message, then runs the
    // insert and the release inside its action.
    GravarAcao(
        {QStringLiteral("OS ") + nr, QStringLiteral("OS nº %1 gravada.").arg(nr),
         QStringLiteral("A OS nº %1 não foi gravada; os serviços continuam na tela.").arg(nr)},
        [&] {
            // RETORNO and the date columns are not part of this INSERT, so a new order starts
            // without them. COMPUTADOR records which station created the order.
            Executar(
                {QStringLiteral(
                     "INSERT INTO ORDEM_SERVICO(NROS, CDCLIENTE, DATAOS, STATUS, TPAPARELHO, MARCA, MODELO,"),
                 QStringLiteral(
                     "  IMEI, OBSERVACAO, SEM_CHIP, NAO_LIGA, CARREGADOR, SEM_TAMPA_BATERIA, CARTAO_MEMORIA,"),
                 QStringLiteral(
                     "  LENTE_RISCADA, LENTE_TRINCADA, DISPLAY_TRINCADO, CARCACA_TRINCADA, CARCACA_RISCADA,"),
                 QStringLiteral("  VALOR_TOTAL, FUNCIONARIO, COMPUTADOR, SENHA, SIMBOLO_ACESSO, CHAVE_ACAO)"),
                 QStringLiteral("VALUES"),
                 QStringLiteral("(:NROS, :CDCLIENTE, :DATAOS, :STATUS, :TPAPARELHO, :MARCA, :MODELO,"),
                 QStringLiteral(
                     "  :IMEI, :OBSERVACAO, :SEM_CHIP, :NAO_LIGA, :CARREGADOR, :SEM_TAMPA_BATERIA, :CARTAO_MEMORIA,"),
                 QStringLiteral(
                     "  :LENTE_RISCADA, :LENTE_TRINCADA, :DISPLAY_TRINCADO, :CARCACA_TRINCADA, :CARCACA_RISCADA,"),
                 QStringLiteral("  :VALOR_TOTAL, :FUNCIONARIO, :COMPUTADOR, :SENHA, :SIMBOLO_ACESSO, :CHAVE_ACAO)")},
                {{QStringLiteral("NROS"), vNROS},
                 {QStringLiteral("CDCLIENTE"), vCDCLIENTE},
                 {QStringLiteral("DATAOS"), dataOS},
                 {QStringLiteral("STATUS"), vSTATUS},
                 {QStringLiteral("TPAPARELHO"), vTPAPARELHO},
                 {QStringLiteral("MARCA"), vMARCA},
                 {QStringLiteral("MODELO"), vMODELO},
                 {QStringLiteral("IMEI"), vIMEI},
                 {QStringLiteral("OBSERVACAO"), vOBSERVACAO},
                 {QStringLiteral("SEM_CHIP"), vSEM_CHIP},
                 {QStringLiteral("NAO_LIGA"), vNAO_LIGA},
                 {QStringLiteral("CARREGADOR"), vCARREGADOR},
                 {QStringLiteral("SEM_TAMPA_BATERIA"), vSEM_TAMPA_BATERIA},
                 {QStringLiteral("CARTAO_MEMORIA"), vCARTAO_MEMORIA},
                 {QStringLiteral("LENTE_RISCADA"), vLENTE_RISCADA},
                 {QStringLiteral("LENTE_TRINCADA"), vLENTE_TRINCADA},
                 {QStringLiteral("DISPLAY_TRINCADO"), vDISPLAY_TRINCADO},
                 {QStringLiteral("CARCACA_TRINCADA"), vCARCACA_TRINCADA},
                 {QStringLiteral("CARCACA_RISCADA"), vCARCACA_RISCADA},
                 {QStringLiteral("VALOR_TOTAL"), vVALOR_TOTAL},
                 {QStringLiteral("FUNCIONARIO"), vFUNCIONARIO},
                 {QStringLiteral("COMPUTADOR"), PegaONomedoComputador()},
                 {QStringLiteral("SENHA"), vSENHA},
                 {QStringLiteral("SIMBOLO_ACESSO"), blob(vSIMBOLO_ACESSO)},
                 ParametroDaChaveDaAcao()});
            // The release comes after the insert. If the insert throws, the number stays reserved
            // for this station until it is saved or cleaned up.
            liberarNumero(TNumeroAberto::OrdemServico, vNROS);
        });
}

void TModuloDados::AlterarOS(const QString& vNROS, const QString& vSTATUS, const QString& vTPAPARELHO,
                             const QString& vMARCA, const QString& vMODELO, const QString& vIMEI,
                             const QString& vOBSERVACAO, const QString& vSEM_CHIP, const QString& vNAO_LIGA,
                             const QString& vCARREGADOR, const QString& vSEM_TAMPA_BATERIA,
                             const QString& vCARTAO_MEMORIA, const QString& vLENTE_RISCADA,
                             const QString& vLENTE_TRINCADA, const QString& vDISPLAY_TRINCADO,
                             const QString& vCARCACA_TRINCADA, const QString& vCARCACA_RISCADA, double vVALOR_TOTAL,
                             const QString& vRETORNO, const QString& vDATA_RETORNO, const QString& vDATA_FINALIZADO,
                             const QString& vDATA_RETIRADA, const QString& vDATA_DEVOLUCAO, const QString& vDATA_PAGTO,
                             double vVALOR_DEVOLVIDO, const QString& vMOTIVO_RETORNO, const QString& vFORMA_PAGAMENTO,
                             double vVALOR_PAGO, const QString& vSENHA, const QByteArray& vSIMBOLO_ACESSO)
{
    // vVALOR_TOTAL is ignored. The total that drives the payment check is read from the stored
    // order below.
    Q_UNUSED(vVALOR_TOTAL) // o total é da base, que o mantém pelas linhas
    bool numeroOk = false;
    // Surrounding spaces are trimmed: " 12 " is accepted as 12, while "12a" throws before anything
    // is read or written.
    const int nros = vNROS.trimmed().toInt(&numeroOk);
    if (!numeroOk)
        throw EConversao(QStringLiteral("'%1' não é um número de Ordem de Serviço válido").arg(vNROS).toStdString());

    // Every listed column is always overwritten. The last fixed line has no trailing comma, which
    // is why each date added later starts with one.
    QStringList linhas{QStringLiteral("UPDATE ORDEM_SERVICO"),
                       QStringLiteral("SET STATUS            = :STATUS,"),
                       QStringLiteral("    TPAPARELHO        = :TPAPARELHO,"),
                       QStringLiteral("    MARCA             = :MARCA,"),
                       QStringLiteral("    MODELO            = :MODELO,"),
                       QStringLiteral("    IMEI              = :IMEI,"),
                       QStringLiteral("    OBSERVACAO        = :OBSERVACAO,"),
                       QStringLiteral("    SEM_CHIP          = :SEM_CHIP,"),
                       QStringLiteral("    NAO_LIGA          = :NAO_LIGA,"),
                       QStringLiteral("    CARREGADOR        = :CARREGADOR,"),
                       QStringLiteral("    SEM_TAMPA_BATERIA = :SEM_TAMPA_BATERIA,"),
                       QStringLiteral("    CARTAO_MEMORIA    = :CARTAO_MEMORIA,"),
                       QStringLiteral("    LENTE_RISCADA     = :LENTE_RISCADA,"),
                       QStringLiteral("    LENTE_TRINCADA    = :LENTE_TRINCADA,"),
                       QStringLiteral("    DISPLAY_TRINCADO  = :DISPLAY_TRINCADO,"),
                       QStringLiteral("    CARCACA_TRINCADA  = :CARCACA_TRINCADA,"),
                       QStringLiteral("    CARCACA_RISCADA   = :CARCACA_RISCADA,"),
                       QStringLiteral("    RETORNO           = :RETORNO,"),
                       QStringLiteral("    VALOR_DEVOLVIDO   = :VALOR_DEVOLVIDO,"),
                       QStringLiteral("    MOTIVO_RETORNO    = :MOTIVO_RETORNO,"),
                       QStringLiteral("    FORMA_PAGAMENTO   = :FORMA_PAGAMENTO,"),
                       QStringLiteral("    VALOR_PAGO        = :VALOR_PAGO,"),
                       QStringLiteral("    SENHA             = :SENHA,"),
                       QStringLiteral("    SIMBOLO_ACESSO    = :SIMBOLO_ACESSO,"),
                       QStringLiteral("    CHAVE_ACAO        = :CHAVE_ACAO")};
    // VALOR_PAGO, SENHA, SIMBOLO_ACESSO and NROS are appended later, once the current payment is
    // known.
    TParametros parametros{{QStringLiteral("STATUS"), vSTATUS},
                           {QStringLiteral("TPAPARELHO"), vTPAPARELHO},
                           {QStringLiteral("MARCA"), vMARCA},
                           {QStringLiteral("MODELO"), vMODELO},
                           {QStringLiteral("IMEI"), vIMEI},
                           {QStringLiteral("OBSERVACAO"), vOBSERVACAO},
                           {QStringLiteral("SEM_CHIP"), vSEM_CHIP},
                           {QStringLiteral("NAO_LIGA"), vNAO_LIGA},
                           {QStringLiteral("CARREGADOR"), vCARREGADOR},
                           {QStringLiteral("SEM_TAMPA_BATERIA"), vSEM_TAMPA_BATERIA},
                           {QStringLiteral("CARTAO_MEMORIA"), vCARTAO_MEMORIA},
                           {QStringLiteral("LENTE_RISCADA"), vLENTE_RISCADA},
                           {QStringLiteral("LENTE_TRINCADA"), vLENTE_TRINCADA},
                           {QStringLiteral("DISPLAY_TRINCADO"), vDISPLAY_TRINCADO},
                           {QStringLiteral("CARCACA_TRINCADA"), vCARCACA_TRINCADA},
                           {QStringLiteral("CARCACA_RISCADA"), vCARCACA_RISCADA},
                           {QStringLiteral("RETORNO"), textoNaoNulo(vRETORNO)},
                           {QStringLiteral("VALOR_DEVOLVIDO"), vVALOR_DEVOLVIDO},
                           {QStringLiteral("MOTIVO_RETORNO"), vMOTIVO_RETORNO},
                           {QStringLiteral("FORMA_PAGAMENTO"), textoNaoNulo(vFORMA_PAGAMENTO)}};

    // data vazia não entra no comando: esta operação nunca apaga uma data já gravada
    const QPair<QString, QString> datas[] = {{QStringLiteral("DATA_PAGTO"), vDATA_PAGTO},
                                             {QStringLiteral("DATA_RETORNO"), vDATA_RETORNO},
                                             {QStringLiteral("DATA_FINALIZADO"), vDATA_FINALIZADO},
                                             {QStringLiteral("DATA_RETIRADA"), vDATA_RETIRADA},
                                             {QStringLiteral("DATA_DEVOLUCAO"), vDATA_DEVOLUCAO}};
    // Date parameters are kept apart and joined to the others only after all of them have parsed.
    TParametros parametrosDatas;
    for (const auto& d : datas) {
        if (DataVazia(d.second))
            continue;
        // For example, only DATA_PAGTO filled appends "  ,DATA_PAGTO = :DATA_PAGTO" before the
        // WHERE.
        linhas << QStringLiteral("  ,%1 = :%1").arg(d.first);
        parametrosDatas.append({d.first, DataDeTexto(d.second)}); // data inválida para aqui, antes de gravar
    }
    linhas << QStringLiteral("WHERE NROS = :NROS");

    // pagamento: abaixo do total acumula, igual ao total quita, além do total é recusado
    const TOrdemServico os = FOrdemServico(nros);
    // The stored total and the amount already paid, clamped to zero by ValorJaPago, are combined
    // with the new payment by NovoValorPago.
    const double valorPago = NovoValorPago(os.fVALOR_TOTAL, ValorJaPago(nros), vVALOR_PAGO);

    parametros.append({QStringLiteral("VALOR_PAGO"), valorPago});
    parametros.append({QStringLiteral("SENHA"), vSENHA});
    parametros.append({QStringLiteral("SIMBOLO_ACESSO"), blob(vSIMBOLO_ACESSO)});
    parametros += parametrosDatas;
    parametros.append({QStringLiteral("NROS"), nros});
    const QString nr = QString::number(nros);
    // The action key parameter is added only when the action runs, in the same call as the UPDATE.
    GravarAcao({QStringLiteral("ALT OS ") + nr, QStringLiteral("Alteração da OS nº %1 gravada.").arg(nr),
                QStringLiteral("A alteração da OS nº %1 não foi gravada; os dados continuam na tela.").arg(nr)},
               [&] { Executar(linhas, parametros + TParametros{ParametroDaChaveDaAcao()}); });
}

// Reads one order into TOrdemServico, with dates as text and numbers as double. Without a row, or
// with CDCONTROLE at 0 or below, the object comes back as default-constructed.
TOrdemServico TModuloDados::FOrdemServico(int vNROS)
{
    const QSqlRecord r = LerRegistro({QStringLiteral("SELECT * FROM ORDEM_SERVICO WHERE NROS = :NROS")},
                                     {{QStringLiteral("NROS"), vNROS}});
    TOrdemServico os;
    // A missing row and a row without a positive control code are both treated as no order.
    if (r.isEmpty() || r.value(QStringLiteral("CDCONTROLE")).toInt() <= 0)
        return os;
    auto texto = [&r](const char* coluna) { return r.value(QLatin1String(coluna)).toString(); };
    auto data = [&r](const char* coluna) { return textoDeData(r.value(QLatin1String(coluna))); };
    auto numero = [&r](const char* coluna) { return r.value(QLatin1String(coluna)).toDouble(); };
    os.fCDCONTROLE = r.value(QStringLiteral("CDCONTROLE")).toInt();
    os.fNROS = r.value(QStringLiteral("NROS")).toInt();
    os.fCDCLIENTE = r.value(QStringLiteral("CDCLIENTE")).toInt();
    os.fDATAOS = data("DATAOS");
    os.fSTATUS = texto("STATUS");
    os.fTPAPARELHO = texto("TPAPARELHO");
    os.fMARCA = texto("MARCA");
    os.fMODELO = texto("MODELO");
    os.fIMEI = texto("IMEI");
    os.fOBSERVACAO = texto("OBSERVACAO");
    os.fSEM_CHIP = texto("SEM_CHIP");
    os.fNAO_LIGA = texto("NAO_LIGA");
    os.fCARREGADOR = texto("CARREGADOR");
    os.fSEM_TAMPA_BATERIA = texto("SEM_TAMPA_BATERIA");
    os.fCARTAO_MEMORIA = texto("CARTAO_MEMORIA");
    os.fLENTE_RISCADA = texto("LENTE_RISCADA");
    os.fLENTE_TRINCADA = texto("LENTE_TRINCADA");
    os.fDISPLAY_TRINCADO = texto("DISPLAY_TRINCADO");
    os.fCARCACA_TRINCADA = texto("CARCACA_TRINCADA");
    os.fCARCACA_RISCADA = texto("CARCACA_RISCADA");
    os.fVALOR_TOTAL = numero("VALOR_TOTAL");
    os.fRETORNO = texto("RETORNO");
    os.fDATA_RETORNO = data("DATA_RETORNO");
    os.fDATA_FINALIZADO = data("DATA_FINALIZADO");
    os.fDATA_RETIRADA = data("DATA_RETIRADA");
    os.fDATA_DEVOLUCAO = data("DATA_DEVOLUCAO");
    // The field name differs from its column, DATA_PRAZO_PARA_RETIRAR.
    os.fDATA_PRAZO_RETIRAR = data("DATA_PRAZO_PARA_RETIRAR");
    os.fDATA_PAGTO = data("DATA_PAGTO");
    os.fFORMA_PAGAMENTO = texto("FORMA_PAGAMENTO");
    os.fVALOR_PAGO = numero("VALOR_PAGO");
    os.fVALOR_DEVOLVIDO = numero("VALOR_DEVOLVIDO");
    os.fMOTIVO_RETORNO = texto("MOTIVO_RETORNO");
    os.fFUNCIONARIO = texto("FUNCIONARIO");
    // HORA and HORA_DEVOLUCAO are read as plain text, not through the date conversion.
    os.fHORA = texto("HORA");
    os.fHORADEVOLUCAO = texto("HORA_DEVOLUCAO");
    os.fSENHA = texto("SENHA");
    return os;
}

QByteArray TModuloDados::SimboloAcessoDaOS(int vNROS)
{
    // A null or missing symbol comes back as an empty QByteArray.
    return LerValor({QStringLiteral("SELECT SIMBOLO_ACESSO FROM ORDEM_SERVICO WHERE NROS = :NROS")},
                    {{QStringLiteral("NROS"), vNROS}})
        .toByteArray();
}

void TModuloDados::ExcluirOS(int vNROS)
{
    // linhas e ordem juntas: nunca fica uma OS sem as suas linhas
    EmTransacao([&] {
        Executar({QStringLiteral("DELETE FROM ITENS_ORDEM_SERVICO"), QStringLiteral("WHERE"),
                  QStringLiteral("NROS = :NROS")},
                 {{QStringLiteral("NROS"), vNROS}});
        Executar({QStringLiteral("DELETE FROM ORDEM_SERVICO"), QStringLiteral("WHERE"), QStringLiteral("NROS = :NROS")},
                 {{QStringLiteral("NROS"), vNROS}});
    });
}

//--------------------------------------------------------------------------------------------------
// Linhas de serviço
//--------------------------------------------------------------------------------------------------

void TModuloDados::AbreServicosOS(int vNROS)
{
    // Closing first lets the shared Qry_Servicos_OS take new SQL and a new order number.
    Qry_Servicos_OS->fechar();
    Qry_Servicos_OS->setSQL(
        {QStringLiteral("SELECT * FROM ITENS_ORDEM_SERVICO"), QStringLiteral("WHERE NROS = :NROS")});
    Qry_Servicos_OS->setParametro(QStringLiteral("NROS"), vNROS);
    Qry_Servicos_OS->definirTitulo(QStringLiteral("CDCONTROLE"), QStringLiteral("Controle"));
    Qry_Servicos_OS->definirTitulo(QStringLiteral("DEFEITO"), QStringLiteral("Defeito"));
    Qry_Servicos_OS->definirTitulo(QStringLiteral("SERVICO_EXECUTADO"), QStringLiteral("Serviço executado"));
    Qry_Servicos_OS->definirTitulo(QStringLiteral("VALOR"), QStringLiteral("Valor"));
    Qry_Servicos_OS->definirTitulo(QStringLiteral("FUNCIONARIO"), QStringLiteral("Funcionário"));
    Qry_Servicos_OS->abrir();
}

// The COMPUTADOR tag on each line is what LimpaServicosSEMOS later filters on.
void TModuloDados::GravarServicodaOS(const QString& vDefeito, const QString& vServico, double vValor,
                                     const QString& vFuncionario, int vNROS)
{
    // a linha é da estação que a digitou: a limpeza de uma estação não apaga a OS aberta de outra
    Executar({QStringLiteral("INSERT INTO ITENS_ORDEM_SERVICO(DEFEITO, SERVICO_EXECUTADO, VALOR, FUNCIONARIO, NROS,"),
              QStringLiteral("  COMPUTADOR)"),
              QStringLiteral("VALUES(:DEFEITO, :SERVICO_EXECUTADO, :VALOR, :FUNCIONARIO, :NROS, :COMPUTADOR)")},
             {{QStringLiteral("DEFEITO"), vDefeito},
              {QStringLiteral("SERVICO_EXECUTADO"), vServico},
              {QStringLiteral("VALOR"), vValor},
              {QStringLiteral("FUNCIONARIO"), vFuncionario},
              {QStringLiteral("NROS"), vNROS},
              {QStringLiteral("COMPUTADOR"), PegaONomedoComputador()}});
}

void TModuloDados::AlterarServico(int vCdControle, double vValor)
{
    // Only the line's VALOR changes; description and technician stay as typed.
    Executar({QStringLiteral("UPDATE ITENS_ORDEM_SERVICO SET VALOR = :VALOR"),
              QStringLiteral("WHERE CDCONTROLE = :CDCONTROLE")},
             {{QStringLiteral("VALOR"), vValor}, {QStringLiteral("CDCONTROLE"), vCdControle}});
}

void TModuloDados::ExcluiServicos_Da_OS(int vCdControle)
{
    // Removes a single line by its control code, not every line of the order.
    Executar({QStringLiteral("DELETE FROM ITENS_ORDEM_SERVICO"), QStringLiteral("WHERE"),
              QStringLiteral("CDCONTROLE = :CDCONTROLE")},
             {{QStringLiteral("CDCONTROLE"), vCdControle}});
}

bool TModuloDados::ExisteServiconaOS(int vNROS)
{
    // True when the order has at least one service line.
    return LerValor({QStringLiteral("SELECT COALESCE(COUNT(*),0) QT FROM ITENS_ORDEM_SERVICO"),
                     QStringLiteral("WHERE NROS = :NROS")},
                    {{QStringLiteral("NROS"), vNROS}})
               .toInt() > 0;
}

// Clears what this station left behind without a saved order: service lines, checklist lines and
// its reserved order numbers.
void TModuloDados::LimpaServicosSEMOS()
{
    // só o que esta estação deixou sem OS: a OS aberta em outra estação continua inteira
    const TParametros estacao{{QStringLiteral("COMPUTADOR"), PegaONomedoComputador()}};
    // Both deletes and the release run in one transaction, so they are kept or lost together.
    EmTransacao([&] {
        // A line is removed only when it carries this station's name and its NROS has no row in
        // ORDEM_SERVICO.
        Executar({QStringLiteral("DELETE FROM ITENS_ORDEM_SERVICO IOS WHERE IOS.COMPUTADOR = :COMPUTADOR"),
                  QStringLiteral("AND NOT EXISTS(SELECT * FROM ORDEM_SERVICO OS WHERE OS.NROS = IOS.NROS)")},
                 estacao);
        Executar({QStringLiteral("DELETE FROM CHECKLIST_ENTRADA_OS C WHERE C.COMPUTADOR = :COMPUTADOR"),
                  QStringLiteral("AND NOT EXISTS(SELECT * FROM ORDEM_SERVICO OS WHERE OS.NROS = C.NROS)")},
                 estacao);
        // This also frees a number reserved by NumeroNovaOS that was never saved.
        liberarNumerosDaEstacao(TNumeroAberto::OrdemServico);
    });
}

double TModuloDados::ValorJaPago(int vNROS)
{
    const double pago = LerValor({QStringLiteral("SELECT VALOR_PAGO"), QStringLiteral("FROM ORDEM_SERVICO"),
                                  QStringLiteral("WHERE"), QStringLiteral("NROS = :NROS")},
                                 {{QStringLiteral("NROS"), vNROS}})
                            .toDouble();
    // A null, zero or negative stored payment counts as 0.0.
    return pago > 0 ? pago : 0.0;
}

//--------------------------------------------------------------------------------------------------
// Marcas e modelos, checklist
//--------------------------------------------------------------------------------------------------

void TModuloDados::AbrirMarcas(const QString& vTipo)
{
    Qry_Marcas->fechar();
    // DISTINCT returns each brand name once for the given device type, in alphabetical order.
    Qry_Marcas->setSQL({QStringLiteral("SELECT DISTINCT NOMEMARCA FROM MARCAS"), QStringLiteral("WHERE TIPO = :TIPO"),
                        QStringLiteral("ORDER BY NOMEMARCA")});
    Qry_Marcas->setParametro(QStringLiteral("TIPO"), vTipo);
    Qry_Marcas->abrir();
}

// Returns the model names of one brand and type in MODELO order, or an empty list when there are
// none.
QStringList TModuloDados::AbrirModelos(const QString& vTipo, const QString& vMarca)
{
    QStringList modelos;
    const auto linhas = LerRegistros(
        {QStringLiteral("SELECT * FROM MARCAS WHERE TIPO = :TIPO AND NOMEMARCA = :NOMEMARCA ORDER BY MODELO")},
        {{QStringLiteral("TIPO"), vTipo}, {QStringLiteral("NOMEMARCA"), vMarca}});
    for (const QSqlRecord& r : linhas)
        modelos << r.value(QStringLiteral("MODELO")).toString();
    return modelos;
}

bool TModuloDados::ExisteCheckListparaOS(int vNROS)
{
    // True when checklist lines were already generated for the order.
    return LerValor({QStringLiteral("SELECT COUNT(*) AS QT FROM CHECKLIST_ENTRADA_OS WHERE NROS = :NROS")},
                    {{QStringLiteral("NROS"), vNROS}})
               .toInt() > 0;
}
