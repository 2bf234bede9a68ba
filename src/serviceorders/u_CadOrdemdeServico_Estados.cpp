// A tela da ordem de serviço: estados, carga de uma OS, reações ao status, ao pagamento e ao
// retorno, e a gravação. As decisões que não dependem de widgets estão em u_EstadosOS e u_RegrasOS.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>

#include "core/u_CaixaPesquisa.h"
#include "core/u_Dialogos.h"
#include "core/u_Mascaras.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "serviceorders/u_CadOrdemdeServico.h"
#include "serviceorders/u_EstadosOS.h"
#include "serviceorders/u_HistoricoIMEI.h"
#include "serviceorders/u_RegrasOS.h"
#include "ui_u_CadOrdemdeServico.h"

namespace {
// Screen name checked with TelaDisponivel and opened with AbrirTela after an altered OS is saved
// with the return flag set.
const QString kImprimeRetorno = QStringLiteral("ImprimeRetornoOS");
} // namespace

//--------------------------------------------------------------------------------------------------
// Estados
//--------------------------------------------------------------------------------------------------

bool Tfrm_CadOrdemdeServico::camposPreenchidos() const
{
    // All four must be non-empty: the OS number, the client text, a device type radio button and
    // the brand text. Any empty one makes the result false, and estadoNavegacao passes that result
    // on to EstadoNavegacao together with m_modo.
    return !ui->edt_NROS->text().isEmpty() && !ui->LCD_Cliente->texto().isEmpty() && !tipoAparelho().isEmpty() &&
           !ui->cb_Marca->currentText().isEmpty();
}

// Each flag of the state sets the enabled state of exactly one panel or button. Visibility is
// never touched here; estadoNavegacao and regrasAoCarregar handle that.
void Tfrm_CadOrdemdeServico::aplicarEstado(const TEstadoTelaOS& estado)
{
    ui->pn_Principal->setEnabled(estado.principal);
    ui->pn_Cabecalho->setEnabled(estado.cabecalho);
    ui->pn_EntradaServico->setEnabled(estado.entradaServico);
    ui->btn_NovaOS->setEnabled(estado.novaOS);
    ui->btn_AlterarOS->setEnabled(estado.alterarOS);
    ui->btn_CancelarOS->setEnabled(estado.cancelarOS);
    ui->btn_SalvarOS->setEnabled(estado.salvarOS);
    ui->btn_BuscarOS->setEnabled(estado.buscarOS);
    ui->btn_GerenciarOS->setEnabled(estado.gerenciarOS);
    ui->btn_ImprimirOS->setEnabled(estado.imprimirOS);
    ui->btn_AvisarWhatsApp->setEnabled(estado.avisarWhatsApp);
}

void Tfrm_CadOrdemdeServico::estadoNavegacao()
{
    // The return, payment, return-reason and paid groups are hidden here. CarregarOS runs
    // regrasAoCarregar after this call so the rules can show them again. Swapping that order would
    // leave them hidden.
    aplicarEstado(EstadoNavegacao(camposPreenchidos(), m_modo));
    ui->pn_BarraFerramentas->show();
    ui->gb_Retorno->hide();
    ui->pn_Pagamento->hide();
    ui->pn_MotivoRetorno->hide();
    ui->gb_Pago->hide();
    m_imprimirLiberado = true;
    exigirTelas();
}

void Tfrm_CadOrdemdeServico::estadoEdicao()
{
    // Only enabled states change. Groups left visible by the previous state stay visible.
    aplicarEstado(EstadoEdicao());
}

void Tfrm_CadOrdemdeServico::limparCampos()
{
    // Raised for the whole reset so that retornoMarcado does not stamp today's date when the
    // return checkbox is unchecked below.
    m_carregando = true;
    m_historicoIMEI->limpar();
    ui->lbl_Telefone->clear();
    ModuloDados->Qry_Servicos_OS->fechar();
    // An exclusive QButtonGroup refuses to uncheck its checked button. Exclusivity is switched off
    // so both radios can be cleared, then restored.
    ui->rb_Celular->group()->setExclusive(false);
    ui->rb_Celular->setChecked(false);
    ui->rb_Tablet->setChecked(false);
    ui->rb_Celular->group()->setExclusive(true);
    ui->edt_NROS->clear();
    ui->edt_DataOS->clear();
    ui->edt_HoraOS->clear();
    ui->LCD_Cliente->limpar();
    // Without a picked client, salvarNova refuses to save until one is chosen again in the box.
    m_cliente = 0;
    ui->gb_Cliente->setTitle(QStringLiteral("Cliente"));
    // o texto digitado de uma lista editável não sai com a lista: apaga os dois
    for (QComboBox* lista : {ui->cb_Status, ui->cb_Marca, ui->cb_Modelo}) {
        // clear() empties the items; clearEditText() also removes text typed into the editable
        // field.
        lista->clear();
        lista->clearEditText();
    }
    ui->edt_IMEI->clear();
    ui->edt_Senha->clear();
    ui->edt_Observacao->clear();
    ui->lbl_ValorTotal->clear();
    // Resets the strike-out and red colour left by a devolved OS.
    estiloTotal(false);
    mostrarFigura(QImage());
    ui->gb_ValorDevolvido->hide();
    ui->lbl_ValorFaltante->hide();
    ui->edt_RetirarAte->clear();
    for (QCheckBox* estado : ui->gb_EstadoEquipamento->findChildren<QCheckBox*>())
        estado->setChecked(false);
    // Index -1 removes the selection. The edit text is cleared separately because an editable
    // combo keeps typed text.
    ui->cb_FormaPagamento->setCurrentIndex(-1);
    ui->cb_FormaPagamento->setEditText(QString());
    ui->edt_DataPagto->clear();
    // "0" rather than empty, so the payment checks read a number.
    ui->edt_ValorPago->setText(QStringLiteral("0"));
    // o que ficou de uma OS mostrada antes não pode aparecer numa OS nova
    ui->edt_Finalizado->clear();
    ui->edt_Retirado->clear();
    ui->edt_Devolucao->clear();
    ui->edt_ValorDevolvido->setText(QStringLiteral("0"));
    ui->cb_Retorno->setChecked(false);
    ui->edt_DataRetorno->clear();
    ui->edt_MotivoRetorno->clear();
    ui->cb_Pago->setChecked(false);
    ui->edt_Problema->clear();
    ui->edt_Servico->clear();
    ui->edt_Valor->clear();
    // Leaves no line of a previous OS as the target of an "Ok" in change mode.
    m_linhaEditada = 0;
    m_carregando = false;
}

void Tfrm_CadOrdemdeServico::montarListaStatus()
{
    // Guarded like the other programmatic changes. Index 0 makes the first status from StatusDaOS
    // the default for a new OS.
    m_carregando = true;
    ui->cb_Status->clear();
    ui->cb_Status->addItems(StatusDaOS());
    ui->cb_Status->setCurrentIndex(0);
    m_carregando = false;
}

//--------------------------------------------------------------------------------------------------
// Carregar
//--------------------------------------------------------------------------------------------------

bool Tfrm_CadOrdemdeServico::CarregarOS(int nros)
{
    // The history panel is emptied even when the number turns out not to exist.
    m_historicoIMEI->limpar();
    mostrarFigura(QImage::fromData(ModuloDados->SimboloAcessoDaOS(nros)));
    const TOrdemServico os = ModuloDados->FOrdemServico(nros);
    // A zero number in the returned record means "not found". Mode and fields are then left as
    // they were.
    if (os.fNROS == 0) {
        Dialogos().mensagem(QStringLiteral("Este número de Ordem de serviço não existe"));
        return false;
    }
    m_modo = 2;
    m_carregando = true;
    ui->edt_NROS->setText(QString::number(os.fNROS));
    ui->edt_DataOS->setText(os.fDATAOS);
    ui->edt_HoraOS->setText(os.fHORA);
    const TCliente cliente = ModuloDados->FCliente(os.fCDCLIENTE);
    ui->LCD_Cliente->setTexto(cliente.var_NOME);
    // Shared data-module state now points at this OS's client, as a client picked in the box
    // would.
    ModuloDados->vCDCONTROLE_CLIENTE = os.fCDCLIENTE;
    m_cliente = os.fCDCLIENTE;
    ui->gb_Cliente->setTitle(QStringLiteral(" ( código : %1)").arg(os.fCDCLIENTE));
    ui->lbl_Telefone->setText(cliente.var_CELULAR);
    ui->lbl_Funcionario->setText(os.fFUNCIONARIO);
    // montarListaStatus raises and clears m_carregando itself. The flag is cleared before the call
    // and raised again after it, because otherwise the rest of the load would run unguarded.
    m_carregando = false;
    montarListaStatus();
    m_carregando = true;
    // Edit text is used so a stored status shows even if it is not one of the list items.
    ui->cb_Status->setEditText(os.fSTATUS);
    ui->edt_RetirarAte->setText(os.fDATA_PRAZO_RETIRAR);
    // Only "C" or "T" select a radio. Any other stored value leaves both unchecked, and
    // camposPreenchidos then reports incomplete fields.
    if (os.fTPAPARELHO == QLatin1String("C") || os.fTPAPARELHO == QLatin1String("T")) {
        const bool celular = os.fTPAPARELHO == QLatin1String("C");
        (celular ? ui->rb_Celular : ui->rb_Tablet)->setChecked(true);
        // Runs the same handlers a user's choice would, before the brand and model texts are set.
        // The stored texts below then override whatever those handlers selected.
        tipoAparelhoEscolhido(celular ? QStringLiteral("Celular") : QStringLiteral("Tablet"));
        if (celular)
            marcaEscolhida(os.fMARCA);
    }
    ui->cb_Marca->setEditText(os.fMARCA);
    ui->cb_Modelo->setEditText(os.fMODELO);
    ui->edt_IMEI->setText(os.fIMEI);
    ui->edt_Senha->setText(os.fSENHA); // a alteração grava o que está no campo: a senha precisa vir junto
    ui->edt_Observacao->setText(os.fOBSERVACAO);
    // This list, caixas and flagsDoEstado must keep the same ten-item order. For example,
    // fNAO_LIGA == "S" checks cb_NaoLiga, and any other value, empty included, leaves it
    // unchecked.
    const QStringList flags{os.fSEM_CHIP,         os.fNAO_LIGA,       os.fCARREGADOR,     os.fSEM_TAMPA_BATERIA,
                            os.fCARTAO_MEMORIA,   os.fLENTE_RISCADA,  os.fLENTE_TRINCADA, os.fDISPLAY_TRINCADO,
                            os.fCARCACA_TRINCADA, os.fCARCACA_RISCADA};
    const QList<QCheckBox*> caixas{ui->cb_SemChip,         ui->cb_NaoLiga,         ui->cb_Carregador,
                                   ui->cb_SemTampaBateria, ui->cb_CartaoMemoria,   ui->cb_LenteRiscada,
                                   ui->cb_LenteTrincada,   ui->cb_DisplayTrincado, ui->cb_CarcacaTrincada,
                                   ui->cb_CarcacaRiscada};
    for (int i = 0; i < caixas.size(); ++i)
        caixas[i]->setChecked(flags[i] == QLatin1String("S"));
    ui->edt_Finalizado->setText(os.fDATA_FINALIZADO);
    ui->edt_Retirado->setText(os.fDATA_RETIRADA);
    ui->edt_Devolucao->setText(os.fDATA_DEVOLUCAO);
    // The service-entry fields start empty for adding a new line.
    ui->edt_Problema->clear();
    ui->edt_Servico->clear();
    ui->edt_Valor->clear();
    m_carregando = false;

    // Drawn unstyled first; regrasAoCarregar redraws it with the strike-out decided by the rules.
    mostrarTotal(os.fVALOR_TOTAL, false);
    // Loads the service lines stored under this number.
    ModuloDados->AbreServicosOS(nros);
    ui->pn_EntradaServico->setEnabled(true);
    // "Ok" adds a line again until a line is double-clicked.
    m_modoServico = 1;
    m_linhaEditada = 0;
    m_imprimirLiberado = true;
    // The outstanding amount comes from what the database has recorded as paid, not from the
    // payment fields.
    mostrarFaltante(nros, os.fVALOR_TOTAL);
    estadoNavegacao();
    // Must come after estadoNavegacao, which hides the groups this call may show.
    regrasAoCarregar(os);
    return true;
}

void Tfrm_CadOrdemdeServico::regrasAoCarregar(const TOrdemServico& os)
{
    // The payment fields are reset on every load, so a new payment is always typed from scratch.
    // The amount already paid shows only through mostrarFaltante.
    m_carregando = true;
    ui->cb_Pago->setChecked(false);
    ui->edt_ValorPago->setText(QStringLiteral("0"));
    ui->cb_FormaPagamento->setCurrentIndex(-1);
    ui->cb_FormaPagamento->setEditText(QString());
    ui->edt_DataPagto->clear();

    // The visibility and values below depend on the stored status, total, return date and return
    // flag.
    const TCargaDaOS carga = RegrasAoCarregar(os.fSTATUS, os.fVALOR_TOTAL, os.fDATA_RETORNO, os.fRETORNO);
    mostrarTotal(os.fVALOR_TOTAL, carga.totalRiscado);
    ui->edt_ValorDevolvido->setText(carga.valorDevolvido);
    ui->gb_ValorDevolvido->setVisible(carga.mostrarValorDevolvido);
    // This only shows the group, never hides it; estadoNavegacao hid it just before.
    if (carga.mostrarPago)
        ui->gb_Pago->show();
    ui->edt_DataRetorno->setText(os.fDATA_RETORNO);
    ui->edt_MotivoRetorno->setText(os.fMOTIVO_RETORNO);
    ui->gb_Retorno->setVisible(carga.mostrarRetorno);
    ui->cb_Retorno->setChecked(carga.marcarRetorno);
    retornoMarcado(carga.marcarRetorno); // habilita a data e mostra o motivo, sem trocar a data gravada
    m_carregando = false;
}

void Tfrm_CadOrdemdeServico::mostrarTotal(double total, bool semReparo)
{
    // Text and style are set together, so a call never leaves a new value with an old strike-out.
    ui->lbl_ValorTotal->setText(FormatarValor(total));
    estiloTotal(semReparo);
}

// Negrito sempre; riscado e vermelho quando a OS foi devolvida sem reparo.
void Tfrm_CadOrdemdeServico::estiloTotal(bool semReparo)
{
    // The label's current font and palette are copied, so only bold, strike-out and text colour
    // change.
    QFont fonte = ui->lbl_ValorTotal->font();
    fonte.setBold(true);
    fonte.setStrikeOut(semReparo);
    ui->lbl_ValorTotal->setFont(fonte);
    QPalette cores = ui->lbl_ValorTotal->palette();
    cores.setColor(QPalette::WindowText, semReparo ? QColor(Qt::red) : QColor(Qt::black));
    ui->lbl_ValorTotal->setPalette(cores);
}

void Tfrm_CadOrdemdeServico::mostrarFaltante(int nros, double total)
{
    const double pago = ModuloDados->ValorJaPago(nros);
    // Compared in whole cents to avoid floating-point noise. For example, a total of 150.00
    // against 100.50 paid gives 15000 − 10050 = 4950, shown as 49.50. When the amount paid equals
    // or exceeds the total, the label is hidden.
    if (EmCentavos(total) > EmCentavos(pago)) {
        ui->lbl_ValorFaltante->setText(FormatarValor((EmCentavos(total) - EmCentavos(pago)) / 100.0));
        ui->lbl_ValorFaltante->show();
    } else {
        ui->lbl_ValorFaltante->hide();
    }
}

// Linhas mudadas numa OS já gravada: o total da base mudou junto.
void Tfrm_CadOrdemdeServico::atualizarTotalDaBase()
{
    // A new OS has no stored row, so nothing is reread in mode 1.
    if (m_modo != 2)
        return;
    const TOrdemServico os = ModuloDados->FOrdemServico(numeroOS());
    if (os.fNROS == 0)
        return;
    // Only the text is replaced; the current strike-out style is kept.
    ui->lbl_ValorTotal->setText(FormatarValor(os.fVALOR_TOTAL));
    mostrarFaltante(os.fNROS, os.fVALOR_TOTAL);
}

//--------------------------------------------------------------------------------------------------
// Status, pagamento e retorno
//--------------------------------------------------------------------------------------------------

void Tfrm_CadOrdemdeServico::statusMudou(const QString& status)
{
    // Unlike regrasAoCarregar, this sets visibility both ways, so moving away from a status hides
    // its groups again.
    const TReacaoAoStatus r = ReacaoAoStatus(status);
    // Computed once, so all dates stamped by this status change match.
    const QString hoje = TextoDeData(Hoje());
    estiloTotal(r.totalRiscado);
    ui->gb_ValorDevolvido->setVisible(r.mostrarValorDevolvido);
    ui->gb_Pago->setVisible(r.mostrarPago);
    if (r.finalizadoHoje) {
        ui->edt_Finalizado->setText(hoje);
        ui->edt_Finalizado->setFocus();
    }
    if (r.retiradoHoje) {
        ui->edt_Retirado->setText(hoje);
        // Prefilled with the stored total, so unsaved line changes are not included. The prefill
        // is skipped while the OS has no number.
        if (!ui->edt_NROS->text().isEmpty())
            ui->edt_ValorPago->setText(ValorSimples(ModuloDados->FOrdemServico(numeroOS()).fVALOR_TOTAL));
        // The payment date is stamped whenever the status means "picked up", even without a
        // number.
        ui->edt_DataPagto->setText(hoje);
    }
    if (r.devolucaoHoje) {
        ui->edt_Devolucao->setText(hoje);
        // The returned amount is prefilled with the stored total of the OS.
        ui->edt_ValorDevolvido->setText(ValorSimples(ModuloDados->FOrdemServico(numeroOS()).fVALOR_TOTAL));
    }
}

void Tfrm_CadOrdemdeServico::retornoMarcado(bool marcado)
{
    // Enabling and visibility follow the checkbox in every case. Only a user's click, outside a
    // load, replaces the date with today and moves focus there.
    ui->edt_DataRetorno->setEnabled(marcado);
    ui->pn_MotivoRetorno->setVisible(marcado);
    if (marcado && !m_carregando) {
        ui->edt_DataRetorno->setText(TextoDeData(Hoje()));
        ui->edt_DataRetorno->setFocus();
    }
}

void Tfrm_CadOrdemdeServico::formaPagamentoMudou()
{
    // Each change of payment form overwrites any date already typed with today.
    ui->edt_DataPagto->setText(TextoDeData(Hoje()));
}

void Tfrm_CadOrdemdeServico::saiuDaDataPagto()
{
    const QString texto = TextoComMascara(ui->edt_DataPagto);
    // A mask with no digits counts as empty and is accepted, as is any valid date.
    if (SemDigitos(texto) || DataValida(texto))
        return;
    Dialogos().mensagem(QStringLiteral("A data informada está inválida!"));
    // Deferred to the event loop so focus returns only after the focus change that triggered this
    // check has finished. The widget as context drops the call if the widget is destroyed.
    QTimer::singleShot(0, ui->edt_DataPagto, [this] { ui->edt_DataPagto->setFocus(); });
}

//--------------------------------------------------------------------------------------------------
// Salvar
//--------------------------------------------------------------------------------------------------

QString Tfrm_CadOrdemdeServico::tipoAparelho() const
{
    // Celular is tested first. An empty result is what camposPreenchidos and salvarNova treat as
    // "no device type".
    if (ui->rb_Celular->isChecked())
        return QStringLiteral("C");
    if (ui->rb_Tablet->isChecked())
        return QStringLiteral("T");
    return QString();
}

QStringList Tfrm_CadOrdemdeServico::flagsDoEstado() const
{
    // The order must match the caixas list in CarregarOS and the f[0]..f[9] arguments of GravarOS
    // and AlterarOS. "S" means checked and "N" unchecked.
    QStringList flags;
    for (QCheckBox* caixa : {ui->cb_SemChip, ui->cb_NaoLiga, ui->cb_Carregador, ui->cb_SemTampaBateria,
                             ui->cb_CartaoMemoria, ui->cb_LenteRiscada, ui->cb_LenteTrincada, ui->cb_DisplayTrincado,
                             ui->cb_CarcacaTrincada, ui->cb_CarcacaRiscada})
        flags << (caixa->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    return flags;
}

// Texto que a base não guardaria (fora do WIN1252, maior que a coluna): avisa e não grava.
bool Tfrm_CadOrdemdeServico::conferirTextos()
{
    // Each entry gives the text, its column width and the name used in the warning. The employee
    // label is checked too because it is saved.
    return TextosAceitos({{ui->cb_Status->currentText(), 20, QStringLiteral("STATUS da OS")},
                          {ui->cb_Marca->currentText(), 30, QStringLiteral("Marca")},
                          {ui->cb_Modelo->currentText(), 30, QStringLiteral("Modelo")},
                          {ui->edt_IMEI->text(), 30, QStringLiteral("IMEI")},
                          {ui->edt_Senha->text(), 10, QStringLiteral("Senha do aparelho")},
                          {ui->edt_Observacao->text(), 100, QStringLiteral("Observações da OS")},
                          {ui->edt_MotivoRetorno->text(), 50, QStringLiteral("Motivo do retorno")},
                          {ui->cb_FormaPagamento->currentText(), 30, QStringLiteral("Forma de Pagamento")},
                          {ui->lbl_Funcionario->text(), 30, QStringLiteral("Funcionário")}});
}

bool Tfrm_CadOrdemdeServico::salvarNova(const QByteArray& figura)
{
    // Shows the message, optionally focuses the faulty widget and returns false, so each check is
    // a single return.
    auto recusar = [](const QString& texto, QWidget* foco = nullptr) {
        Dialogos().mensagem(texto);
        if (foco)
            foco->setFocus();
        return false;
    };
    // The masked date field counts as empty when no digit was typed.
    if (SemDigitos(TextoComMascara(ui->edt_DataOS)))
        return recusar(QStringLiteral("Voce deve informar uma data para Ordem de Serviço"), ui->edt_DataOS);
    // só o cliente escolhido na caixa: nunca o primeiro da lista por acaso
    if (m_cliente <= 0 || ui->LCD_Cliente->texto().isEmpty() ||
        ModuloDados->FCliente(m_cliente).var_NOME != ui->LCD_Cliente->texto())
        return recusar(QStringLiteral("Voce deve informar o Cliente da Ordem de Serviço"), ui->LCD_Cliente);
    if (tipoAparelho().isEmpty())
        return recusar(QStringLiteral("Voce deve informar o Tipo de Aparelho para Ordem de Serviço"));
    if (ui->cb_Status->currentText().isEmpty())
        return recusar(QStringLiteral("Voce deve informa o Status de Abertura da Ordem de Serviço"));
    if (ui->cb_Marca->currentText().isEmpty())
        return recusar(QStringLiteral("Voce deve pelo menos uma Marca do aparelho na Ordem de Serviço"));
    if (ui->cb_Modelo->currentText().isEmpty())
        return recusar(QStringLiteral("Voce deve pelo menos um Modelo do aparelho na Ordem de Serviço"));
    // A missing IMEI only warns; saving continues.
    if (ui->edt_IMEI->text().isEmpty())
        Dialogos().mensagem(QStringLiteral("ATENÇÃO você não registrou o IMEI"));
    if (!conferirTextos())
        return false;
    const int nros = numeroOS();
    // Service lines are stored under the OS number before the OS itself. An OS with none is
    // refused.
    if (!ModuloDados->ExisteServiconaOS(nros))
        return recusar(QStringLiteral("Você não incluiu nenhum serviço para a Ordem de Serviço!"));

    const QString vp_TPAPARELHO = tipoAparelho();
    const QStringList f = flagsDoEstado();
    try {
        // The ten condition flags go in flagsDoEstado order. The return date and the finished,
        // picked-up and devolved dates are passed as masked text.
        ModuloDados->GravarOS(nros, m_cliente, TextoComMascara(ui->edt_DataOS), ui->cb_Status->currentText(),
                              vp_TPAPARELHO, ui->cb_Marca->currentText(), ui->cb_Modelo->currentText(),
                              ui->edt_IMEI->text(), ui->edt_Observacao->text(), f[0], f[1], f[2], f[3], f[4], f[5],
                              f[6], f[7], f[8], f[9], 0, QStringLiteral("N"), TextoComMascara(ui->edt_DataRetorno),
                              TextoComMascara(ui->edt_Finalizado), TextoComMascara(ui->edt_Retirado),
                              TextoComMascara(ui->edt_Devolucao), ui->lbl_Funcionario->text(), ui->edt_Senha->text(),
                              figura);
    } catch (const std::exception& erro) {
        // nada se perde: a tela continua em edição com tudo o que foi digitado e as linhas gravadas
        Dialogos().mensagem(QStringLiteral("ERRO : ") + QString::fromUtf8(erro.what()));
        return false;
    }
    // CarregarOS rereads the stored row, so the screen shows what the database kept, in mode 2.
    estadoNavegacao();
    Dialogos().mensagem(QStringLiteral("Ordem de Serviço #%1 Gerada com sucesso").arg(nros));
    CarregarOS(nros);
    m_imprimirLiberado = true;
    exigirTelas();
    return true;
}

bool Tfrm_CadOrdemdeServico::salvarAlteracao(const QByteArray& figura)
{
    // Kept in the member because, after a successful save, it also decides whether the return
    // printout opens.
    VPRETORNO = FlagRetorno(ui->cb_Retorno->isChecked());
    // An empty field becomes "0" before the receipt check so that check sees a number.
    if (ui->edt_ValorPago->text().trimmed().isEmpty())
        ui->edt_ValorPago->setText(QStringLiteral("0"));
    // Whether receipt data is missing depends on the status, the return and paid checkboxes, and
    // the payment form, date and value together.
    if (FaltamDadosDoRecebimento(ui->cb_Status->currentText(), ui->cb_Retorno->isChecked(), ui->cb_Pago->isChecked(),
                                 ui->cb_FormaPagamento->currentText(), TextoComMascara(ui->edt_DataPagto),
                                 ui->edt_ValorPago->text())) {
        Dialogos().mensagem(QStringLiteral("Necessário informar os dados do recebimento!"));
        return false;
    }
    if (ui->edt_ValorDevolvido->text().trimmed().isEmpty())
        ui->edt_ValorDevolvido->setText(QStringLiteral("0"));
    // When "paid" is unchecked, any partly typed payment is dropped, so nothing from it is saved.
    if (!ui->cb_Pago->isChecked()) {
        m_carregando = true;
        ui->edt_ValorPago->setText(QStringLiteral("0"));
        ui->cb_FormaPagamento->setCurrentIndex(-1);
        ui->cb_FormaPagamento->setEditText(QString());
        ui->edt_DataPagto->clear();
        m_carregando = false;
    }
    if (!conferirTextos())
        return false;
    // Each invalid value shows its own label and focuses its own field.
    if (!ValorAceito(ui->edt_ValorPago->text(), QStringLiteral("Valor pago"), ui->edt_ValorPago) ||
        !ValorAceito(ui->edt_ValorDevolvido->text(), QStringLiteral("Valor devolvido"), ui->edt_ValorDevolvido))
        return false;

    const int nros = numeroOS();
    const QStringList f = flagsDoEstado();
    // data de retorno só com o retorno marcado: senão a OS voltaria marcada como retorno ao carregar
    const QString dataRetorno = ui->cb_Retorno->isChecked() ? TextoComMascara(ui->edt_DataRetorno) : kDataVazia;
    try {
        // Parsed inside the try, so a parse error reaches the same handlers as a failed save.
        const double valorPago = ValorDeTexto(ui->edt_ValorPago->text());
        const double valorDevolvido = ValorDeTexto(ui->edt_ValorDevolvido->text());
        ModuloDados->AlterarOS(ui->edt_NROS->text(), ui->cb_Status->currentText(), tipoAparelho(),
                               ui->cb_Marca->currentText(), ui->cb_Modelo->currentText(), ui->edt_IMEI->text(),
                               ui->edt_Observacao->text(), f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9],
                               0, VPRETORNO, dataRetorno, TextoComMascara(ui->edt_Finalizado),
                               TextoComMascara(ui->edt_Retirado), TextoComMascara(ui->edt_Devolucao),
                               TextoComMascara(ui->edt_DataPagto), valorDevolvido, ui->edt_MotivoRetorno->text(),
                               ui->cb_FormaPagamento->currentText(), valorPago, ui->edt_Senha->text(), figura);
    } catch (const ERegraOS& recusa) {
        // A rule refusal from the save puts focus on the paid value. This handler has to stay
        // before the std::exception one, or a subclass of it would never reach it.
        Dialogos().mensagem(QStringLiteral("Atenção\n") + QString::fromUtf8(recusa.what()));
        ui->edt_ValorPago->setFocus();
        return false;
    } catch (const std::exception& erro) {
        Dialogos().mensagem(QStringLiteral("ERRO : ") + QString::fromUtf8(erro.what()));
        return false;
    }
    Dialogos().mensagem(QStringLiteral("Ordem de Serviço #%1 ALTERADA com sucesso").arg(nros));
    // The screen reloads from the database before the optional printout.
    CarregarOS(nros);
    if (VPRETORNO == QLatin1String("S") && TelaDisponivel(kImprimeRetorno)) {
        // The number goes into shared data-module state for the screen opened next, with this
        // dialog as its parent.
        ModuloDados->vNROS = nros;
        AbrirTela(kImprimeRetorno, this);
    }
    return true;
}
