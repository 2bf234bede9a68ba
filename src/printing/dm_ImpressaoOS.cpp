// Impressões da ordem de serviço. O TIPO de Impressora.ini, lido a cada chamada, escolhe a OS
// completa ("PADRAO") ou a compacta ("TERMICA"); o recibo de entrada só sai na térmica; o
// comprovante de retorno vai para a impressora de vendas.
#include <QSqlRecord>

#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"
#include "core/u_Telas.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_ListaImpressoras.h"
#include "printing/urel_Impressao_OS.h"
#include "printing/urel_Impressao_OS_Compacta.h"
#include "printing/urel_Impressao_Retorno_OS.h"
#include "printing/urel_Recibo_de_Entrada.h"

namespace {
const QString kPadrao = QStringLiteral("PADRAO");
const QString kTermica = QStringLiteral("TERMICA");

// Vazio: TIPO existe sem valor (avisa). Sem a chave vem kErroLerIni, que não é tipo nenhum.
QString TipoImpressoraOS()
{
    return LerImpressoraIni(QStringLiteral("TIPO_IMPRESSORA_OS"), QStringLiteral("TIPO"));
}

bool AvisarSemTipo(const QString& tipo)
{
    if (!tipo.isEmpty())
        return false;
    Dialogos().mensagem(QStringLiteral("Não existe definição de impressora para as Ordens de Serviços !"));
    return true;
}

// Qry_Impressao_OS reaberta para a OS. Sem linhas (OS que não existe) avisa e devolve vazio:
// uma folha só com o cabeçalho em branco não serve ao cliente nem à loja.
QVector<QSqlRecord> LinhasDaOS(TModuloDados& dm, int NROS)
{
    TDataset* consulta = dm.Qry_Impressao_OS;
    consulta->fechar();
    consulta->setParametro(QStringLiteral("NROS"), NROS);
    consulta->abrir();
    const QVector<QSqlRecord> linhas = consulta->todasAsLinhas();
    if (linhas.isEmpty())
        Dialogos().mensagem(QStringLiteral("Ordem de Serviço não encontrada"));
    return linhas;
}
} // namespace

void TModuloDados::ImprimirOS(int NROS)
{
    const QString tipo = TipoImpressoraOS();
    if (AvisarSemTipo(tipo) || (tipo != kPadrao && tipo != kTermica))
        return;
    const bool padrao = tipo == kPadrao;
    const QString impressora = ImpressoraDaFinalidade(padrao ? QStringLiteral("IMPRESSORA_OS_PADRAO")
                                                             : QStringLiteral("IMPRESSORA_OS_TERMICA"));
    const QVector<QSqlRecord> linhas = LinhasDaOS(*this, NROS);
    if (linhas.isEmpty())
        return;
    const TEmpresa empresa = FEmpresa();
    ImprimirNaImpressora({padrao ? RelatorioOS(linhas, empresa) : RelatorioOSCompacta(linhas, empresa)}, impressora);
}

void TModuloDados::Imprimir_Recibo_Entrada_OS(int NROS)
{
    const QString tipo = TipoImpressoraOS();
    if (AvisarSemTipo(tipo) || tipo != kTermica)
        return;
    const QString impressora = ImpressoraDaFinalidade(QStringLiteral("IMPRESSORA_OS_TERMICA"));
    const QVector<QSqlRecord> linhas = LinhasDaOS(*this, NROS);
    if (linhas.isEmpty())
        return;
    // a janela do checklist mostra esta mesma consulta: volta para a linha em que estava
    const int linhaAnterior = Qry_CheckLista_Entrada_OS->linhaAtual();
    AbrirCheckList_Entrada_OS(NROS);
    const QVector<QSqlRecord> checklist = Qry_CheckLista_Entrada_OS->todasAsLinhas();
    if (linhaAnterior >= 0 && linhaAnterior < checklist.size())
        Qry_CheckLista_Entrada_OS->irPara(linhaAnterior);
    Visualizar({RelatorioReciboEntrada(linhas, checklist, FEmpresa())}, QStringLiteral("Recibo de entrada"),
               impressora);
}

void TModuloDados::ImprimeRetornoOS(int NROS)
{
    const QString impressora = ImpressoraDaFinalidade(QStringLiteral("IMPRESSORA_VENDAS"));
    const QVector<QSqlRecord> linhas = LinhasDaOS(*this, NROS);
    if (linhas.isEmpty())
        return;
    Visualizar({RelatorioRetornoOS(linhas, FEmpresa())}, QStringLiteral("Retorno da Ordem de Serviço"), impressora);
}

// Quem pede põe o número da OS em vNROS antes de abrir.
static TRegistroTela g_telaImprimirOS("ImprimirOS", [](QWidget*) { ModuloDados->ImprimirOS(ModuloDados->vNROS); });
static TRegistroTela g_telaImprimeRetornoOS("ImprimeRetornoOS",
                                            [](QWidget*) { ModuloDados->ImprimeRetornoOS(ModuloDados->vNROS); });
static TRegistroTela g_telaImprimeReciboEntradaOS("ImprimeReciboEntradaOS", [](QWidget*) {
    ModuloDados->Imprimir_Recibo_Entrada_OS(ModuloDados->vNROS);
});
