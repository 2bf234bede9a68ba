// Capturas do cadastro de clientes, da ficha do cliente, da troca do celular e dos dados da empresa.
#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>

#include "capturas.h"
#include "company/u_CadParametrosdaEmpresa.h"
#include "customers/u_AtualizaDadosCliente.h"
#include "customers/u_CadCliente.h"
#include "customers/u_Ficha_do_Cliente.h"

// Um cliente carregado para alterar (duplo clique na lista cheia).
REGISTRAR_CAPTURA(frm_CadCliente)
{
    auto janela = std::make_unique<Tfrm_CadCliente>();
    ctx.depoisDeMostrar([](QWidget* w) {
        ModuloDados->AbreClientes();
        ModuloDados->Qry_Clientes->localizar(QStringLiteral("NOME"), QStringLiteral("MARIA APARECIDA SOUZA"));
        auto* grade = w->findChild<QTableView*>(QStringLiteral("dbg_ListaDeClientes"));
        emit grade->doubleClicked(grade->currentIndex());
    });
    return janela;
}

// A abertura com a busca pelo nome "SILVA".
REGISTRAR_CAPTURA(frm_CadCliente_Busca)
{
    auto janela = std::make_unique<Tfrm_CadCliente>();
    janela->findChild<QLineEdit*>(QStringLiteral("edt_Nome"))->setText(QStringLiteral("SILVA"));
    ModuloDados->BuscarCliente(QStringLiteral("SILVA"));
    return janela;
}

// Contas nas quatro situações: em aberto (vermelho), paga em parte (oliva), quitada (azul), paga a
// mais (cor normal).
REGISTRAR_CAPTURA(frm_Ficha_Do_Cliente)
{
    const int cliente =
        ctx.valor(QStringLiteral("SELECT CDCONTROLE FROM CLIENTES WHERE NOME = 'SILVA MÓVEIS LTDA'")).toInt();
    const QVector<std::tuple<int, QString, double, double>> contas{{101, QStringLiteral("2026-02-03"), 239.40, 0},
                                                                   {102, QStringLiteral("2026-02-10"), 1234.50, 400},
                                                                   {103, QStringLiteral("2026-02-17"), 79.90, 79.90},
                                                                   {104, QStringLiteral("2026-02-24"), 59.90, 60}};
    for (const auto& [venda, data, devido, pago] : contas)
        ctx.sql(QStringLiteral("INSERT INTO RECEBER (CDCLIENTE, NRVENDA, DATA_DA_DIVIDA, VALOR_DEVIDO, VALOR_PAGO) "
                               "VALUES (:C, :N, :D, :V, :P)"),
                {{QStringLiteral("C"), cliente},
                 {QStringLiteral("N"), venda},
                 {QStringLiteral("D"), QDate::fromString(data, Qt::ISODate)},
                 {QStringLiteral("V"), devido},
                 {QStringLiteral("P"), pago}});
    auto janela = std::make_unique<Tfrm_Ficha_Do_Cliente>();
    janela->CarregarCliente(cliente);
    return janela;
}

REGISTRAR_CAPTURA(frm_AtualizaDadosCliente)
{
    auto janela = std::make_unique<Tfrm_AtualizaDadosCliente>();
    janela->setNome(QStringLiteral("ANA PAULA FERREIRA"));
    janela->setCelular(QStringLiteral("(11)95432-1098"));
    return janela;
}

// Os dados da empresa de demonstração, com o logo da pasta do programa quando houver.
REGISTRAR_CAPTURA(frm_CadParametrosdaEmpresa)
{
    const QString logo = ctx.pastaAplicacao + QStringLiteral("logo.png");
    if (QFileInfo::exists(logo))
        ctx.sql(QStringLiteral("UPDATE EMPRESA SET LOGO = :LOGO"), {{QStringLiteral("LOGO"), logo}});
    return std::make_unique<Tfrm_CadParametrosdaEmpresa>();
}
