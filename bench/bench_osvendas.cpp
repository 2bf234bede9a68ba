// Medições de desempenho do programa sobre uma base do tamanho de uma loja com dez anos de uso.
// Cada operação é medida pelo módulo de dados (ou pela tela que a faz) e, ao lado, pelos mesmos
// comandos SQL com QSqlQuery puro; a tabela final traz as medianas, a razão e os alvos.
//
//   bench_osvendas --base BASE.FDB --escala 1.0 [--programa build/osvendas] [--tsv saida.tsv]
//                  [--sem-processos] [opções do Google Benchmark]
//   bench_osvendas --juntar 0.1=a.tsv 1.0=b.tsv      (tabela Markdown com as escalas lado a lado)
// Roda com bench/rodar.sh, que gera as bases e compila o que falta.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "core/u_Aplicacao.h"
#include "core/u_Dataset.h"
#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "core/u_Telas.h"
#include "medicao.h"
#include "printing/u_DestinoImpressao.h"
#include "processos.h"
#include "sales/u_CadVendas.h"
#include "sales/u_Lista_Vendas.h"
#include "serviceorders/u_ListaOrdensdeServico.h"

namespace {

using Base::TParams;

// O mês das listas e do fechamento: o último mês inteiro da base gerada (bench/gerar_base.sh).
const QDate kMesInicio(2026, 11, 1);
// kMesInicio and kMesFim are bound to the DATA1/DATA2 and DATAINICIAL/DATAFINAL parameters, and
// TDialogosFechamento also uses them to answer the period filter.
const QDate kMesFim(2026, 11, 30);

// As telas e o destino de impressão das medições; liberados antes do módulo de dados.
std::unique_ptr<Tfrm_CadVendas> g_telaVenda;
std::unique_ptr<Tfrm_ListaOrdensdeServico> g_listaOS;
std::unique_ptr<Tfrm_Lista_Vendas> g_listaVendas;
// Holds the PDFs written by the printing measurements. It is created in RegistrarVendas together
// with g_destino, and RegistrarImpressoesDaOS relies on both already existing.
std::unique_ptr<QTemporaryDir> g_pastaPdf;
// The printing destination that turns each print job into a file inside g_pastaPdf. It is
// installed only around each printing call.
std::unique_ptr<TDestinoEmArquivos> g_destino;

// The destination is uninstalled first, so nothing keeps pointing at g_destino while it is
// deleted. The destination is released before the folder it writes into. main calls this after the
// benchmarks and before the data module goes out of scope.
void LiberarTelas()
{
    InstalarDestinoImpressao(nullptr);
    g_telaVenda.reset();
    g_listaOS.reset();
    g_listaVendas.reset();
    g_destino.reset();
    g_pastaPdf.reset();
}

// Chaves escolhidas na base, espalhadas pelos dez anos (determinísticas).
struct TAmostra
{
    // Sixty-four codes read from ESTOQUE. This list is empty on a clients-only base, and main uses
    // that to register only the client measurements.
    QStringList codigosBarras;
    // Client keys spread over the whole key range. This is the only field filled on a clients-only
    // base.
    QVector<int> clientes;
    QVector<int> ordens;
    // At most 16 orders that have SIMBOLO_ACESSO. The list is empty when no order has one.
    QVector<int> ordensComFigura;
    QStringList imeis; // como o atendente digita, com traços e espaços
    // Stays 0 when none of the last 50 sales has exactly three item lines, because MAX over no
    // rows is NULL.
    int vendaCupom = 0;
};

// Lê as primeiras 'n' linhas do dataset (todas as colunas), como a base lê as dela, e formata
// para a tela as de uma grade cheia (a grade só pinta as linhas visíveis).
void LerPrimeiras(TDataset* ds, int n)
{
    // The first 20 rows are read with DisplayRole, the way a full grid formats them, and the rest
    // with EditRole. For example, n=100 reads 20 formatted rows and 80 raw rows, each across all
    // columns.
    constexpr int kLinhasNaTela = 20;
    const int colunas = ds->columnCount();
    // The loop also stops at rowCount, so a result with fewer than n rows is read completely.
    for (int linha = 0; linha < n && linha < ds->rowCount(); ++linha)
        for (int c = 0; c < colunas; ++c)
            benchmark::DoNotOptimize(
                ds->data(ds->index(linha, c), linha < kLinhasNaTela ? Qt::DisplayRole : Qt::EditRole));
}

// O que o usuário digita não entra no tempo da operação: o campo só é preenchido quando o texto
// pedido muda (na primeira chamada de cada medição, a de aquecimento).
void Preencher(QWidget* tela, const char* campo, const QString& texto)
{
    // A missing widget name throws instead of measuring a screen whose field was never filled.
    auto* edit = tela->findChild<QLineEdit*>(QString::fromLatin1(campo));
    if (!edit)
        throw std::runtime_error(std::string("campo não encontrado: ") + campo);
    // The text last written is kept as a property on the edit itself. The isValid test makes the
    // first call for each field always write, even when the text is empty.
    if (edit->property("textoDaMedicao").toString() == texto && edit->property("textoDaMedicao").isValid())
        return;
    edit->setText(texto);
    edit->setProperty("textoDaMedicao", texto);
}

// Reads the highest keys, then picks 64 of each kind with fixed steps modulo the maximum. For
// example, with i=1 and 5000 products, the product is 1+7919%5000=2920. The same base therefore
// always gives the same sample.
TAmostra EscolherAmostra()
{
    TAmostra a;
    const int produtos = Base::Valor(QStringLiteral("SELECT MAX(CDCONTROLE) FROM ESTOQUE")).toInt();
    const int clientes = Base::Valor(QStringLiteral("SELECT MAX(CDCONTROLE) FROM CLIENTES")).toInt();
    const int ordens = Base::Valor(QStringLiteral("SELECT MAX(NROS) FROM ORDEM_SERVICO")).toInt();
    // a base só de clientes (gerar_base.sh --so-clientes) mede só as buscas de clientes
    if (produtos == 0 || ordens == 0) {
        // std::max avoids a modulo by zero. With no clients at all, every key is 1.
        for (int i = 0; i < 64; ++i)
            a.clientes << 1 + static_cast<int>((i * 1543LL) % std::max(1, clientes));
        return a;
    }
    for (int i = 0; i < 64; ++i) {
        // passo primo: não cai sempre no mesmo tipo de produto
        const int produto = 1 + static_cast<int>((i * 7919LL) % produtos);
        a.codigosBarras << Base::Valor(QStringLiteral("SELECT CODBARRA FROM ESTOQUE WHERE CDCONTROLE = :C"),
                                       {{QStringLiteral("C"), produto}})
                               .toString();
        a.clientes << 1 + static_cast<int>((i * 1543LL) % clientes);
        a.ordens << 1 + static_cast<int>((i * 3119LL) % ordens);
    }
    const QString comFigura =
        QStringLiteral("SELECT FIRST 16 NROS FROM ORDEM_SERVICO WHERE SIMBOLO_ACESSO IS NOT NULL ORDER BY NROS");
    // Runs directly on the module's own connection.
    QSqlQuery q(ModuloDados->ConexaoFD());
    q.exec(comFigura);
    while (q.next())
        a.ordensComFigura << q.value(0).toInt();
    // IMEIs de OS espalhadas pela base (uma varredura só, fora das medições)
    q.exec(QStringLiteral("SELECT FIRST 64 IMEI FROM ORDEM_SERVICO WHERE MOD(NROS, 3119) = 7 AND IMEI <> ''"));
    while (q.next()) {
        const QString imei = q.value(0).toString();
        // Turns the stored digits into the form an attendant types. For example, "123456789012345"
        // becomes "12-345678 9012345": two digits, a dash, six digits, a space, then the rest.
        a.imeis << imei.left(2) + QLatin1Char('-') + imei.mid(2, 6) + QLatin1Char(' ') + imei.mid(8);
    }
    // a venda mais nova com três linhas: um cupom comum
    a.vendaCupom = Base::Valor(QStringLiteral("SELECT MAX(NRVENDA) FROM VENDA V WHERE "
                                              "(SELECT COUNT(*) FROM ITENS_VENDA I WHERE I.NRVENDA = V.NRVENDA) = 3 "
                                              "AND V.NRVENDA > (SELECT MAX(NRVENDA) - 50 FROM VENDA)"))
                       .toInt();
    // The caller keeps this sample for the whole run, and every lambda below captures it by value.
    return a;
}

// O que o programa pergunta para achar o número aberto da estação (a reserva em NUMEROS_RESERVADOS):
// com a reserva já feita, GerarNrodaVenda e NumeroNovaOS rodam só este comando.
QString SituacaoDoNumero(bool ordemServico)
{
    // Builds one query with four columns. MAIOR is the highest number in the header table, NUMERO
    // is this station's reservation, GRAVADO says whether a header row with that number exists,
    // and OCUPADO says whether item rows (or, for OS, checklist rows) already use the number.
    const QString coluna = ordemServico ? QStringLiteral("NROS") : QStringLiteral("NRVENDA");
    const QString cabeca = ordemServico ? QStringLiteral("ORDEM_SERVICO") : QStringLiteral("VENDA");
    const QString ocupado =
        ordemServico ? QStringLiteral("EXISTS(SELECT 1 FROM ITENS_ORDEM_SERVICO X WHERE X.NROS = R.NUMERO) OR "
                                      "EXISTS(SELECT 1 FROM CHECKLIST_ENTRADA_OS X WHERE X.NROS = R.NUMERO)")
                     : QStringLiteral("EXISTS(SELECT 1 FROM ITENS_VENDA X WHERE X.NRVENDA = R.NUMERO)");
    // The query starts from RDB$DATABASE and uses a LEFT JOIN, so it returns exactly one row even
    // without a reservation, with NUMERO then NULL. For a sale (ordemServico false), %1, %2 and %3
    // become NRVENDA, VENDA and the ITENS_VENDA test.
    return QStringLiteral("SELECT (SELECT COALESCE(MAX(%1), 0) FROM %2) AS MAIOR, R.NUMERO,\n"
                          "  IIF(EXISTS(SELECT 1 FROM %2 C WHERE C.%1 = R.NUMERO), 1, 0) AS GRAVADO,\n"
                          "  IIF(%3, 1, 0) AS OCUPADO\nFROM RDB$DATABASE\n"
                          "LEFT JOIN NUMEROS_RESERVADOS R ON R.TIPO = :TIPO AND R.COMPUTADOR = :COMPUTADOR")
        .arg(coluna, cabeca, ocupado);
}

// O número aberto da estação, pelo mesmo comando do programa (a reserva já existe).
int NumeroAbertoBase(bool ordemServico)
{
    // Takes column 1, NUMERO. A missing reservation gives NULL, which becomes 0.
    return Base::Registro(SituacaoDoNumero(ordemServico),
                          {{QStringLiteral("TIPO"), ordemServico ? QStringLiteral("OS") : QStringLiteral("VD")},
                           {QStringLiteral("COMPUTADOR"), ModuloDados->PegaONomedoComputador()}})
        .value(1) // MAIOR, NUMERO, GRAVADO, OCUPADO
        .toInt();
}

// Apaga as linhas da venda aberta (as que as medições gravaram).
void LimparVendaAberta()
{
    ModuloDados->Qry_Itens_Venda->fechar();
    // The open sale is taken to be one past the highest sale written; for example, a highest
    // NRVENDA of 12000 means 12001. Only item lines with that number are deleted.
    const int aberta = Base::Valor(QStringLiteral("SELECT COALESCE(MAX(NRVENDA),0)+1 QTDE FROM VENDA")).toInt();
    Base::Executar(QStringLiteral("DELETE FROM ITENS_VENDA WHERE NRVENDA = :NRVENDA"),
                   {{QStringLiteral("NRVENDA"), aberta}});
}

//==================================================================================================
// Operações
//==================================================================================================

void RegistrarVendaPorCodigo(const TAmostra& a)
{
    TModuloDados* dm = ModuloDados;
    // Wraps around the 64 codes: i=70 uses code 6. The sample is copied into the lambda, so the
    // lambda does not depend on the caller's object.
    auto codigo = [a](int i) { return a.codigosBarras.at(i % a.codigosBarras.size()); };

    // A sequência do bipe na tela de venda (Tfrm_CadVendas::edt_ProdutoEnter e AdicionarProduto).
    TOperacao seq;
    seq.nome = "Venda: bipe do código de barras (sequência inteira)";
    seq.alvoMs = 5;
    seq.iteracoes = 200;
    // Follows the screen's order of steps. Each lookup result is checked, and a miss throws.
    seq.programa = [dm, codigo](int i) {
        const QString texto = codigo(i);
        if (!TModuloDados::ContemApenasNumeros(texto) || !dm->ExisteCodigodeBarras(texto))
            throw std::runtime_error("código de barras não achado");
        dm->AbreProdutoPelocodigodeBarra(texto);
        dm->Qry_Estoque->primeiro();
        const int cd = dm->Qry_Estoque->campo(QStringLiteral("CDCONTROLE")).toInt();
        dm->Qry_Estoque->fechar();
        if (!dm->CodigoProdutoExiste(cd))
            throw std::runtime_error("produto não achado");
        const TEstoque produto = dm->FEstoque(cd);
        // GerarNrodaVenda is called twice, once for the insert and once for the total. The base
        // also asks for the open number twice, through NumeroAbertoBase.
        const int nr = dm->GerarNrodaVenda();
        dm->Gravar_Itens_da_Venda(nr, cd, produto.var_VALOR_VENDA, 1);
        dm->AbrirItensVenda(nr);
        benchmark::DoNotOptimize(dm->Qry_Itens_Venda->registros());
        benchmark::DoNotOptimize(dm->TotaldaVenda(dm->GerarNrodaVenda()));
    };
    // 'comTotal': a sequência pedida inclui o total da venda; a tela só o calcula na forma de pagamento
    auto sequenciaBase = [codigo](int i, bool comTotal) {
        const QString texto = codigo(i);
        const TParams cb{{QStringLiteral("CODBARRA"), texto}};
        Base::Valor(QStringLiteral("SELECT COUNT(*) QT FROM ESTOQUE WHERE CODBARRA = :CODBARRA"), cb);
        // colunas de ESTOQUE: 0 CDCONTROLE, 4 VALOR_VENDA
        const int cd =
            Base::Registro(QStringLiteral("SELECT * FROM ESTOQUE\nWHERE CODBARRA = :CODBARRA"), cb).value(0).toInt();
        const TParams chave{{QStringLiteral("CDCONTROLE"), cd}};
        Base::Valor(QStringLiteral("SELECT COUNT(*) QTDE FROM ESTOQUE WHERE CDCONTROLE = :CDCONTROLE"), chave);
        const double preco =
            Base::Registro(QStringLiteral("SELECT * FROM ESTOQUE WHERE CDCONTROLE = :CDCONTROLE"), chave)
                .value(4)
                .toDouble();
        // Uses the same reservation query as the program. It returns a number only because the
        // station's reservation already exists.
        const int nr = NumeroAbertoBase(false);
        Base::Executar(QStringLiteral("INSERT INTO ITENS_VENDA\n(NRVENDA, CDPRODUTO, VALOR_PRODUTO, QTDE, COMPUTADOR)\n"
                                      "VALUES\n(:NRVENDA, :CDPRODUTO, :VALOR_PRODUTO, :QTDE, :COMPUTADOR)"),
                       {{QStringLiteral("NRVENDA"), nr},
                        {QStringLiteral("CDPRODUTO"), cd},
                        {QStringLiteral("VALOR_PRODUTO"), preco},
                        {QStringLiteral("QTDE"), 1.0},
                        {QStringLiteral("COMPUTADOR"), ModuloDados->PegaONomedoComputador()}});
        Base::Linhas(QStringLiteral("SELECT * FROM ITENS_VENDA I, ESTOQUE E\nWHERE E.CDCONTROLE = I.CDPRODUTO\n"
                                    "AND I.NRVENDA = :NRVENDA"),
                     {{QStringLiteral("NRVENDA"), nr}});
        if (!comTotal)
            return;
        const int aberta = NumeroAbertoBase(false);
        Base::Valor(QStringLiteral("SELECT SUM(VALOR_PRODUTO * QTDE) TOTAL FROM ITENS_VENDA WHERE NRVENDA=:NRVENDA"),
                    {{QStringLiteral("NRVENDA"), aberta}});
    };
    seq.base = [sequenciaBase](int i) { sequenciaBase(i, true); };
    // Deletes the lines the iterations added to the open sale, so they do not pile up for the
    // measurements that follow.
    seq.depois = [](int) { LimparVendaAberta(); };
    seq.nota = "base: cada comando na sua transação, como no programa";
    RegistrarOperacao(seq);

    // Os passos, um a um
    TOperacao existe;
    existe.nome = "  ExisteCodigodeBarras";
    existe.alvoMs = 5;
    existe.iteracoes = 300;
    existe.programa = [dm, codigo](int i) { benchmark::DoNotOptimize(dm->ExisteCodigodeBarras(codigo(i))); };
    existe.base = [codigo](int i) {
        Base::Valor(QStringLiteral("SELECT COUNT(*) QT FROM ESTOQUE WHERE CODBARRA = :CODBARRA"),
                    {{QStringLiteral("CODBARRA"), codigo(i)}});
    };
    RegistrarOperacao(existe);

    TOperacao abre;
    abre.nome = "  AbreProdutoPelocodigodeBarra";
    abre.alvoMs = 5;
    abre.iteracoes = 300;
    abre.programa = [dm, codigo](int i) {
        dm->AbreProdutoPelocodigodeBarra(codigo(i));
        benchmark::DoNotOptimize(dm->Qry_Estoque->campo(QStringLiteral("CDCONTROLE")));
        dm->Qry_Estoque->fechar();
    };
    abre.base = [codigo](int i) {
        Base::Linhas(QStringLiteral("SELECT * FROM ESTOQUE\nWHERE CODBARRA = :CODBARRA"),
                     {{QStringLiteral("CODBARRA"), codigo(i)}});
    };
    RegistrarOperacao(abre);

    TOperacao existeProduto;
    existeProduto.nome = "  CodigoProdutoExiste";
    existeProduto.alvoMs = 5;
    existeProduto.iteracoes = 300;
    // Cycles over codes 1 to 1000; for example, i=1234 reads code 235.
    existeProduto.programa = [dm](int i) { benchmark::DoNotOptimize(dm->CodigoProdutoExiste(1 + i % 1000)); };
    existeProduto.base = [](int i) {
        Base::Valor(QStringLiteral("SELECT COUNT(*) QTDE FROM ESTOQUE WHERE CDCONTROLE = :CDCONTROLE"),
                    {{QStringLiteral("CDCONTROLE"), 1 + i % 1000}});
    };
    RegistrarOperacao(existeProduto);

    TOperacao estoque;
    estoque.nome = "  FEstoque";
    estoque.alvoMs = 5;
    estoque.iteracoes = 300;
    estoque.programa = [dm](int i) { benchmark::DoNotOptimize(dm->FEstoque(1 + i % 1000).var_VALOR_VENDA); };
    estoque.base = [](int i) {
        Base::Registro(QStringLiteral("SELECT * FROM ESTOQUE WHERE CDCONTROLE = :CDCONTROLE"),
                       {{QStringLiteral("CDCONTROLE"), 1 + i % 1000}});
    };
    RegistrarOperacao(estoque);

    TOperacao numero;
    numero.nome = "  GerarNrodaVenda";
    numero.alvoMs = 5;
    numero.iteracoes = 300;
    numero.programa = [dm](int) { benchmark::DoNotOptimize(dm->GerarNrodaVenda()); };
    // The base is only the reservation query, the single command the program runs once the
    // reservation exists.
    numero.base = [](int) { benchmark::DoNotOptimize(NumeroAbertoBase(false)); };
    RegistrarOperacao(numero);

    TOperacao grava;
    grava.nome = "  Gravar_Itens_da_Venda";
    grava.alvoMs = 5;
    grava.iteracoes = 200;
    // Every iteration adds one more line to the open sale. The depois step below removes them.
    grava.programa = [dm](int i) { dm->Gravar_Itens_da_Venda(dm->GerarNrodaVenda(), 1 + i % 1000, 10.5, 1); };
    grava.base = [dm](int i) {
        Base::Executar(QStringLiteral("INSERT INTO ITENS_VENDA\n(NRVENDA, CDPRODUTO, VALOR_PRODUTO, QTDE, COMPUTADOR)\n"
                                      "VALUES\n(:NRVENDA, :CDPRODUTO, :VALOR_PRODUTO, :QTDE, :COMPUTADOR)"),
                       {{QStringLiteral("NRVENDA"), NumeroAbertoBase(false)},
                        {QStringLiteral("CDPRODUTO"), 1 + i % 1000},
                        {QStringLiteral("VALOR_PRODUTO"), 10.5},
                        {QStringLiteral("QTDE"), 1.0},
                        {QStringLiteral("COMPUTADOR"), dm->PegaONomedoComputador()}});
    };
    grava.depois = [](int) { LimparVendaAberta(); };
    grava.nota = "inclui o número da venda aberta";
    RegistrarOperacao(grava);

    // a venda aberta com três linhas, como no meio de uma venda
    auto prepararAberta = [dm] {
        LimparVendaAberta();
        const int nr = dm->GerarNrodaVenda();
        for (int p = 1; p <= 3; ++p)
            Base::Executar(QStringLiteral("INSERT INTO ITENS_VENDA (NRVENDA, CDPRODUTO, VALOR_PRODUTO, QTDE) "
                                          "VALUES (:N, :P, 10.5, 1)"),
                           {{QStringLiteral("N"), nr}, {QStringLiteral("P"), p}});
        return nr;
    };
    // Shared by the itens and total lambdas, which copy the pointer. Whichever of them runs first
    // prepares the sale, and the other reuses the same number.
    auto aberta = std::make_shared<int>(0);
    TOperacao itens;
    itens.nome = "  AbrirItensVenda (3 linhas)";
    itens.alvoMs = 5;
    itens.iteracoes = 300;
    itens.programa = [dm, aberta, prepararAberta](int) {
        // The sale is prepared lazily, on the first call, after the earlier measurements have
        // already cleaned the open sale.
        if (*aberta == 0)
            *aberta = prepararAberta();
        dm->AbrirItensVenda(*aberta);
        benchmark::DoNotOptimize(dm->Qry_Itens_Venda->registros());
    };
    itens.base = [aberta](int) {
        Base::Linhas(QStringLiteral("SELECT * FROM ITENS_VENDA I, ESTOQUE E\nWHERE E.CDCONTROLE = I.CDPRODUTO\n"
                                    "AND I.NRVENDA = :NRVENDA"),
                     {{QStringLiteral("NRVENDA"), *aberta}});
    };
    RegistrarOperacao(itens);

    TOperacao total;
    total.nome = "  TotaldaVenda (3 linhas)";
    total.alvoMs = 5;
    total.iteracoes = 300;
    total.programa = [dm, aberta, prepararAberta](int) {
        if (*aberta == 0)
            *aberta = prepararAberta();
        benchmark::DoNotOptimize(dm->TotaldaVenda(*aberta));
    };
    total.base = [aberta](int) {
        Base::Valor(QStringLiteral("SELECT SUM(VALOR_PRODUTO * QTDE) TOTAL FROM ITENS_VENDA WHERE NRVENDA=:NRVENDA"),
                    {{QStringLiteral("NRVENDA"), *aberta}});
    };
    RegistrarOperacao(total);

    // A mesma sequência pela tela de venda: código no campo e Enter (inclui a grade das linhas).
    TOperacao tela = seq;
    // (por último: aberta antes, a grade da tela acompanharia Qry_Itens_Venda na medição dos passos)
    tela.nome = "Venda: bipe na tela de venda (código e Enter)";
    tela.base = [sequenciaBase](int i) { sequenciaBase(i, false); };
    tela.nota = "sem TotaldaVenda: a tela só soma na forma de pagamento";
    // Builds the sales screen once. Each call types a code into edt_Produto and sends Return, as
    // the scanner would.
    tela.programa = [codigo](int i) {
        if (i == 0)
            LimparVendaAberta(); // as medições de cima deixaram linhas na venda aberta
        if (!g_telaVenda)
            g_telaVenda = std::make_unique<Tfrm_CadVendas>();
        auto* campo = g_telaVenda->findChild<QLineEdit*>(QStringLiteral("edt_Produto"));
        campo->setText(codigo(i));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(campo, &enter);
        // After a bipe the field must be empty again and the open sale must hold exactly one line;
        // otherwise this throws.
        if (!campo->text().isEmpty() || ModuloDados->Qry_Itens_Venda->rowCount() != 1)
            throw std::runtime_error("o bipe não incluiu a linha na venda");
    };
    RegistrarOperacao(tela);
}

void RegistrarClientes(const TAmostra& a)
{
    TModuloDados* dm = ModuloDados;
    // Searches through BUSCA_TRECHO with kind 'C'. Each CHAVE it returns is joined to the client
    // with that CDCONTROLE.
    const QString busca =
        QStringLiteral("SELECT C.* FROM BUSCA_TRECHO('C', :NOME) B\nJOIN CLIENTES C ON C.CDCONTROLE = B.CHAVE");
    // The LIKE search, kept only for comparison. The text is wrapped in % when the command runs.
    const QString buscaAntes = QStringLiteral("SELECT * FROM CLIENTES WHERE NOME LIKE :NOME ORDER BY NOME");
    struct TBusca
    {
        const char* nome;
        const char* texto;
        double alvo;
        const char* nota;
    };
    // o que se digita no nome do cadastro de clientes; cada letra refaz a busca
    const TBusca buscas[] = {
        {"BuscarCliente 2 letras (\"MA\"), 100 primeiras", "MA", 16, ""},
        {"BuscarCliente 5 letras (\"SOUZA\"), 100 primeiras", "SOUZA", 16, ""},
        {"BuscarCliente 5 letras, nome pouco comum (\"MARCO\"), 100 primeiras", "MARCO", 16, "0,7% dos nomes"},
        {"BuscarCliente prenome, nomes juntos no meio da lista (\"PAULO\"), 100 primeiras", "PAULO", 16, ""},
        {"BuscarCliente prenome muito comum (\"MARIA\"), 100 primeiras", "MARIA", 16, ""},
        {"BuscarCliente sem nenhum nome (\"XQZW\")", "XQZW", 16, ""},
        {"BuscarCliente 2 letras sem nenhum nome (\"XQ\")", "XQ", 16, ""},
        {"BuscarCliente trechos comuns (\"MARIA SOUZA SILVA\")", "MARIA SOUZA SILVA", 16, ""},
    };
    // One operation per text. The program runs BuscarCliente and then reads the first 100 rows.
    // The base reads at most 100 rows of the same BUSCA_TRECHO query.
    for (const TBusca& b : buscas) {
        TOperacao op;
        op.nome = b.nome;
        op.alvoMs = b.alvo;
        op.iteracoes = 30;
        op.nota = b.nota;
        const QString texto = QString::fromLatin1(b.texto);
        op.programa = [dm, texto](int) {
            dm->BuscarCliente(texto);
            LerPrimeiras(dm->Qry_Clientes, 100);
        };
        op.base = [busca, texto](int) { Base::Linhas(busca, {{QStringLiteral("NOME"), texto}}, 100); };
        RegistrarOperacao(op);
    }
    // o comando de antes do índice dos trechos, só no banco, para a comparação
    for (const TBusca& b : buscas) {
        TOperacao antes;
        // The two leading spaces show this row under the measurements above it. exigeRazao is
        // false because only programa is set.
        antes.nome = std::string("  (antes: LIKE) ") + b.texto + ", só o banco";
        antes.iteracoes = 10;
        antes.exigeRazao = false;
        const QString texto = QString::fromLatin1(b.texto);
        antes.programa = [buscaAntes, texto](int) {
            Base::Linhas(buscaAntes, {{QStringLiteral("NOME"), QStringLiteral("%") + texto + QStringLiteral("%")}},
                         100);
        };
        RegistrarOperacao(antes);
    }

    // gravar um cliente grava também os trechos do nome (gatilho); a linha sai fora do tempo
    TOperacao gravar;
    gravar.nome = "GravarCliente (o nome na fila da busca)";
    gravar.alvoMs = 5;
    gravar.iteracoes = 100;
    const QString insercao =
        QStringLiteral("INSERT INTO CLIENTES (NOME,ENDERECO,NUMERO,BAIRRO,CDCIDADE,CELULAR,CPF,RG,OBS,CEP) VALUES "
                       "(:NOME,:ENDERECO,:NUMERO,:BAIRRO,:CDCIDADE,:CELULAR,:CPF,:RG,:OBS,:CEP)");
    // Gives a different name on each iteration, such as "CLIENTE DA MEDICAO ZZ5 DE SOUZA". The
    // base adds " B", so its rows never repeat the program's rows.
    auto nomeNovo = [](int i) { return QStringLiteral("CLIENTE DA MEDICAO ZZ%1 DE SOUZA").arg(i); };
    gravar.programa = [dm, nomeNovo](int i) {
        dm->GravarCliente(nomeNovo(i), QStringLiteral("RUA DAS FLORES"), QStringLiteral("123"),
                          QStringLiteral("CENTRO"), 1, QStringLiteral("(19)99876-5432"),
                          QStringLiteral("   .   .   -  "), QStringLiteral("  .   .   - "), QString(),
                          QStringLiteral("13000-000"));
    };
    gravar.base = [insercao, nomeNovo](int i) {
        Base::Executar(insercao, {{QStringLiteral("NOME"), nomeNovo(i) + QStringLiteral(" B")},
                                  {QStringLiteral("ENDERECO"), QStringLiteral("RUA DAS FLORES")},
                                  {QStringLiteral("NUMERO"), QStringLiteral("123")},
                                  {QStringLiteral("BAIRRO"), QStringLiteral("CENTRO")},
                                  {QStringLiteral("CDCIDADE"), 1},
                                  {QStringLiteral("CELULAR"), QStringLiteral("(19)99876-5432")},
                                  {QStringLiteral("CPF"), QStringLiteral("   .   .   -  ")},
                                  {QStringLiteral("RG"), QStringLiteral("  .   .   - ")},
                                  {QStringLiteral("OBS"), QString()},
                                  {QStringLiteral("CEP"), QStringLiteral("13000-000")}});
    };
    // Deletes every client whose name starts with the common prefix, covering both the program's
    // and the base's rows. It then runs BUSCA_PENDENTES_GRAVAR(100000) on the search queue.
    gravar.depois = [](int) {
        Base::Executar(QStringLiteral("DELETE FROM CLIENTES WHERE NOME STARTING WITH 'CLIENTE DA MEDICAO ZZ'"));
        // a fila da busca, como a linha do programa a passa depois
        Base::Executar(QStringLiteral("EXECUTE PROCEDURE BUSCA_PENDENTES_GRAVAR(100000)"));
    };
    RegistrarOperacao(gravar);

    TOperacao todos;
    todos.nome = "Lista de clientes (todos), 100 primeiras";
    todos.alvoMs = 50;
    todos.iteracoes = 30;
    todos.programa = [dm](int) {
        // a lista do início do programa: todos por nome (BuscarCliente troca o SQL; aqui volta)
        dm->Qry_Clientes->setSQL({QStringLiteral("SELECT * FROM CLIENTES ORDER BY NOME")});
        dm->AbreClientes();
        LerPrimeiras(dm->Qry_Clientes, 100);
    };
    todos.base = [](int) { Base::Linhas(QStringLiteral("SELECT * FROM CLIENTES ORDER BY NOME"), {}, 100); };
    RegistrarOperacao(todos);

    TOperacao f;
    f.nome = "FCliente";
    f.alvoMs = 5;
    f.iteracoes = 300;
    // Cycles over the 64 sampled client keys.
    f.programa = [dm, a](int i) { benchmark::DoNotOptimize(dm->FCliente(a.clientes.at(i % a.clientes.size()))); };
    f.base = [a](int i) {
        Base::Registro(QStringLiteral("SELECT * FROM CLIENTES WHERE CDCONTROLE = :CDCONTROLE"),
                       {{QStringLiteral("CDCONTROLE"), a.clientes.at(i % a.clientes.size())}});
    };
    RegistrarOperacao(f);
}

void RegistrarOrdens(const TAmostra& a)
{
    TModuloDados* dm = ModuloDados;
    // An fNROS of 0 means the order was not found, and the lambda throws before opening its
    // services.
    auto abrirOS = [dm](int nros) {
        const TOrdemServico os = dm->FOrdemServico(nros);
        if (os.fNROS == 0)
            throw std::runtime_error("OS não achada");
        dm->AbreServicosOS(nros);
        LerPrimeiras(dm->Qry_Servicos_OS, 100);
        benchmark::DoNotOptimize(dm->ValorJaPago(nros));
        benchmark::DoNotOptimize(dm->SimboloAcessoDaOS(nros));
    };
    // The four commands run by the program's steps, each one on its own.
    auto abrirOSBase = [](int nros) {
        const TParams p{{QStringLiteral("NROS"), nros}};
        Base::Registro(QStringLiteral("SELECT * FROM ORDEM_SERVICO WHERE NROS = :NROS"), p);
        Base::Linhas(QStringLiteral("SELECT * FROM ITENS_ORDEM_SERVICO\nWHERE NROS = :NROS"), p);
        Base::Valor(QStringLiteral("SELECT VALOR_PAGO\nFROM ORDEM_SERVICO\nWHERE\nNROS = :NROS"), p);
        Base::Valor(QStringLiteral("SELECT SIMBOLO_ACESSO FROM ORDEM_SERVICO WHERE NROS = :NROS"), p);
    };

    TOperacao abre;
    abre.nome = "Abrir OS (FOrdemServico, AbreServicosOS, ValorJaPago, SimboloAcessoDaOS)";
    abre.alvoMs = 5;
    abre.iteracoes = 300;
    abre.programa = [a, abrirOS](int i) { abrirOS(a.ordens.at(i % a.ordens.size())); };
    abre.base = [a, abrirOSBase](int i) { abrirOSBase(a.ordens.at(i % a.ordens.size())); };
    RegistrarOperacao(abre);

    // Registered only when some order has a figure. The copy keeps abre's target and iteration
    // count.
    if (!a.ordensComFigura.isEmpty()) {
        TOperacao figura = abre;
        figura.nome = "Abrir OS com a figura do padrão (70 kB)";
        figura.programa = [a, abrirOS](int i) { abrirOS(a.ordensComFigura.at(i % a.ordensComFigura.size())); };
        figura.base = [a, abrirOSBase](int i) { abrirOSBase(a.ordensComFigura.at(i % a.ordensComFigura.size())); };
        RegistrarOperacao(figura);
    }

    TOperacao fos;
    fos.nome = "  FOrdemServico";
    fos.alvoMs = 5;
    fos.iteracoes = 300;
    fos.programa = [dm, a](int i) { benchmark::DoNotOptimize(dm->FOrdemServico(a.ordens.at(i % a.ordens.size()))); };
    fos.base = [a](int i) {
        Base::Registro(QStringLiteral("SELECT * FROM ORDEM_SERVICO WHERE NROS = :NROS"),
                       {{QStringLiteral("NROS"), a.ordens.at(i % a.ordens.size())}});
    };
    RegistrarOperacao(fos);

    if (!a.imeis.isEmpty()) {
        TOperacao historico;
        historico.nome = "Histórico do aparelho pelo IMEI (HistoricoIMEI)";
        historico.alvoMs = 5;
        historico.iteracoes = 300;
        historico.programa = [dm, a](int i) {
            benchmark::DoNotOptimize(dm->HistoricoIMEI(a.imeis.at(i % a.imeis.size()), 0));
        };
        historico.base = [a](int i) {
            // Keeps only the digits of the typed form; for example, "12-345678 9012345" gives
            // "123456789012345". This value is compared with SO_ALGARISMOS(OS.IMEI), and NROS 0
            // excludes no real order.
            QString digitos;
            for (const QChar c : a.imeis.at(i % a.imeis.size()))
                if (c.isDigit())
                    digitos += c;
            Base::Linhas(QStringLiteral("SELECT OS.NROS, OS.DATAOS, OS.STATUS, OS.MARCA, OS.MODELO, OS.VALOR_TOTAL,\n"
                                        "       OS.DATA_RETIRADA, I.DEFEITO, I.SERVICO_EXECUTADO\n"
                                        "FROM ORDEM_SERVICO OS\n"
                                        "LEFT JOIN ITENS_ORDEM_SERVICO I ON I.NROS = OS.NROS\n"
                                        "WHERE SO_ALGARISMOS(OS.IMEI) = :DIGITOS AND OS.NROS <> :NROS\n"
                                        "ORDER BY OS.DATAOS DESC, OS.NROS DESC, I.CDCONTROLE"),
                         {{QStringLiteral("DIGITOS"), digitos}, {QStringLiteral("NROS"), 0}});
        };
        RegistrarOperacao(historico);
    }

    TOperacao nova;
    nova.nome = "NumeroNovaOS";
    nova.alvoMs = 5;
    nova.iteracoes = 200;
    nova.programa = [dm](int) { benchmark::DoNotOptimize(dm->NumeroNovaOS()); };
    // Replays a sequence: the OS reservation query, a count of CONTROLE_ORDENS, reading the
    // reserved number, and an UPDATE of CONTROLE_ORDENS with that number and today at midnight.
    // The UPDATE has no WHERE, so it changes every row.
    nova.base = [dm](int) {
        NumeroAbertoBase(true);
        Base::Valor(QStringLiteral("SELECT COALESCE(COUNT(*),0) AS QT FROM CONTROLE_ORDENS"));
        const int reservado =
            Base::Valor(QStringLiteral("SELECT NUMERO FROM NUMEROS_RESERVADOS\nWHERE TIPO = :TIPO AND "
                                       "COMPUTADOR = :COMPUTADOR"),
                        {{QStringLiteral("TIPO"), QStringLiteral("OS")},
                         {QStringLiteral("COMPUTADOR"), dm->PegaONomedoComputador()}})
                .toInt();
        Base::Executar(QStringLiteral("UPDATE\nCONTROLE_ORDENS\nSET\nNRO_DA_ULTIMA_ORDEM = :NRO_DA_ULTIMA_ORDEM,\n"
                                      "COMPUTADOR_GEROU = :COMPUTADOR_GEROU,\nDATAEHORAGERACAO = :DATAEHORAGERACAO"),
                       {{QStringLiteral("NRO_DA_ULTIMA_ORDEM"), reservado},
                        {QStringLiteral("COMPUTADOR_GEROU"), dm->PegaONomedoComputador()},
                        {QStringLiteral("DATAEHORAGERACAO"), QDateTime(Hoje(), QTime(0, 0))}});
    };
    RegistrarOperacao(nova);

    // A lista de OS, pela própria tela: datas nos campos e Enter na data final. A base roda o
    // comando que a tela montou (o texto do dataset), com os mesmos parâmetros.
    auto tela = []() {
        if (!g_listaOS)
            g_listaOS = std::make_unique<Tfrm_ListaOrdensdeServico>();
        return g_listaOS.get();
    };
    // The SQL is read at the moment the base runs, so it is whatever command the screen's dataset
    // holds then.
    auto comandoDaTela = [tela]() { return tela()->Qry_ListaOS()->sql().join(QLatin1Char('\n')); };
    const TParams mesParams{{QStringLiteral("DATA1"), kMesInicio}, {QStringLiteral("DATA2"), kMesFim}};

    TOperacao mes;
    mes.nome = "Lista de OS de um mês, 100 primeiras";
    mes.alvoMs = 100;
    mes.iteracoes = 30;
    mes.programa = [tela](int) {
        Tfrm_ListaOrdensdeServico* frm = tela();
        // Preencher writes only when the text changes. Moving between mes and todas therefore
        // rewrites the dates once, and later calls time only the Enter.
        Preencher(frm, "edt_DataInicial", kMesInicio.toString(QStringLiteral("dd/MM/yyyy")));
        Preencher(frm, "edt_DataFinal", kMesFim.toString(QStringLiteral("dd/MM/yyyy")));
        frm->edt_DataFinalEnter();
        LerPrimeiras(frm->Qry_ListaOS(), 100);
    };
    // Passes the month to the screen's command through DATA1 and DATA2.
    mes.base = [comandoDaTela, mesParams](int) { Base::Linhas(comandoDaTela(), mesParams, 100); };
    RegistrarOperacao(mes);

    TOperacao todas;
    todas.nome = "Lista de OS completa, 100 primeiras";
    todas.iteracoes = 20;
    todas.programa = [tela](int) {
        Tfrm_ListaOrdensdeServico* frm = tela();
        Preencher(frm, "edt_DataInicial", QString());
        Preencher(frm, "edt_DataFinal", QString());
        frm->edt_DataFinalEnter();
        LerPrimeiras(frm->Qry_ListaOS(), 100);
    };
    // With both dates empty, the screen's command is run with no parameters.
    todas.base = [comandoDaTela](int) { Base::Linhas(comandoDaTela(), {}, 100); };
    RegistrarOperacao(todas);

    // Para comparar: o comando de antes (SELECT DISTINCT na visão), só no banco.
    const QString antes = QStringLiteral("SELECT DISTINCT NROS, NOME, DATAOS, VALOR_TOTAL, APARELHO, MARCA, STATUS, "
                                         "RETORNO FROM V_IMPRESSAO_OS %1 ORDER BY DATAOS DESC, NROS DESC");
    TOperacao mesAntes;
    mesAntes.nome = "  (antes: DISTINCT na visão) OS de um mês, só o banco";
    mesAntes.iteracoes = 10;
    mesAntes.exigeRazao = false;
    // %1 receives the month's WHERE clause here and an empty string in todasAntes.
    mesAntes.programa = [antes, mesParams](int) {
        Base::Linhas(antes.arg(QStringLiteral("WHERE DATAOS BETWEEN :DATA1 AND :DATA2")), mesParams, 100);
    };
    RegistrarOperacao(mesAntes);
    TOperacao todasAntes;
    todasAntes.nome = "  (antes: DISTINCT na visão) OS completa, só o banco";
    todasAntes.iteracoes = 5;
    todasAntes.exigeRazao = false;
    todasAntes.programa = [antes](int) { Base::Linhas(antes.arg(QString()), {}, 100); };
    RegistrarOperacao(todasAntes);
}

void RegistrarVendas(const TAmostra& a)
{
    TModuloDados* dm = ModuloDados;
    auto tela = []() {
        if (!g_listaVendas)
            g_listaVendas = std::make_unique<Tfrm_Lista_Vendas>();
        return g_listaVendas.get();
    };
    auto comandoDaTela = [tela]() { return tela()->Qry_Vendas()->sql().join(QLatin1Char('\n')); };
    // A period that covers every date in the base, from 2000 to 2099.
    const QDate desde(2000, 1, 1);
    const QDate ate(2099, 12, 31);
    const TParams periodo{{QStringLiteral("DTINICIAL"), desde}, {QStringLiteral("DTFINAL"), ate}};
    // Used only by nomeAntes, with %SOUZA% as the LIKE pattern.
    const TParams porNome{{QStringLiteral("CLIENTE"), QStringLiteral("%SOUZA%")}};

    TOperacao todas;
    todas.nome = "Lista de vendas completa (período de tudo), 100 primeiras";
    todas.iteracoes = 20;
    todas.programa = [tela, desde, ate](int) {
        Tfrm_Lista_Vendas* frm = tela();
        Preencher(frm, "edt_cliente", QString());
        Preencher(frm, "edt_NrVenda", QString());
        Preencher(frm, "edt_DtInicial", desde.toString(QStringLiteral("dd/MM/yyyy")));
        Preencher(frm, "edt_Dtfinal", ate.toString(QStringLiteral("dd/MM/yyyy")));
        // The search runs by clicking btnBuscar, the same way the user starts it.
        frm->findChild<QPushButton*>(QStringLiteral("btnBuscar"))->click();
        LerPrimeiras(frm->Qry_Vendas(), 100);
    };
    todas.base = [comandoDaTela, periodo](int) { Base::Linhas(comandoDaTela(), periodo, 100); };
    RegistrarOperacao(todas);

    // Pelo nome: a base é o comando de antes (CLIENTE LIKE, andando pela data)
    const QString peloLike =
        QStringLiteral("SELECT V.nrvenda, V.data_venda, V.cliente, V.pago, (SELECT SUM(I.valor_total) FROM ITENS_VENDA I "
                       "WHERE I.nrvenda = V.nrvenda) TOTAL_DA_VENDA FROM VENDA V WHERE EXISTS (SELECT 1 FROM ITENS_VENDA I "
                       "WHERE I.nrvenda = V.nrvenda) AND V.CLIENTE LIKE :CLIENTE ORDER BY V.DATA_VENDA, V.NRVENDA");
    // Five texts, each paired with a description of its case. Each pair becomes one operation.
    for (const auto& [texto, caso] : {std::pair{"SOUZA", "sobrenome comum"}, std::pair{"MARIA", "prenome comum"},
                                      std::pair{"MARCO", "nome pouco comum"}, std::pair{"CONSUMIDOR", "o consumidor padrão"},
                                      std::pair{"XQZW", "nenhuma"}}) {
        TOperacao nome;
        nome.nome = QStringLiteral("Lista de vendas pelo nome (\"%1\", %2), 100 primeiras")
                        .arg(QLatin1String(texto), QString::fromUtf8(caso))
                        .toStdString();
        nome.alvoMs = 16;
        nome.iteracoes = 20;
        nome.exigeRazao = false;
        const QString t = QString::fromLatin1(texto);
        // Clears the dates and the sale number so that only the client name filters the list.
        nome.programa = [tela, t](int) {
            Tfrm_Lista_Vendas* frm = tela();
            Preencher(frm, "edt_DtInicial", QString());
            Preencher(frm, "edt_Dtfinal", QString());
            Preencher(frm, "edt_NrVenda", QString());
            Preencher(frm, "edt_cliente", t);
            frm->findChild<QPushButton*>(QStringLiteral("btnBuscar"))->click();
            LerPrimeiras(frm->Qry_Vendas(), 100);
        };
        nome.base = [peloLike, t](int) {
            // The base is the older LIKE command with the text wrapped in %. Because it is a
            // different command, exigeRazao is false.
            Base::Linhas(peloLike, {{QStringLiteral("CLIENTE"), QLatin1Char('%') + t + QLatin1Char('%')}}, 100);
        };
        RegistrarOperacao(nome);
    }

    // Para comparar: o comando de antes (GROUP BY na visão), só no banco.
    const QString antes = QStringLiteral("SELECT V.nrvenda, V.data_venda, V.cliente, V.pago, SUM(V.valor_total) "
                                         "TOTAL_DA_VENDA FROM V_IMPRESSAO_VENDA V %1 GROUP BY V.nrvenda, "
                                         "V.data_venda, V.cliente, V.pago ORDER BY V.DATA_VENDA");
    TOperacao todasAntes;
    todasAntes.nome = "  (antes: GROUP BY na visão) vendas completa, só o banco";
    todasAntes.iteracoes = 5;
    todasAntes.exigeRazao = false;
    todasAntes.programa = [antes, periodo](int) {
        Base::Linhas(antes.arg(QStringLiteral("WHERE V.DATA_VENDA BETWEEN :DTINICIAL AND :DTFINAL")), periodo, 100);
    };
    RegistrarOperacao(todasAntes);
    TOperacao nomeAntes;
    nomeAntes.nome = "  (antes: GROUP BY na visão) vendas pelo nome, só o banco";
    nomeAntes.iteracoes = 5;
    nomeAntes.exigeRazao = false;
    nomeAntes.programa = [antes, porNome](int) {
        Base::Linhas(antes.arg(QStringLiteral("WHERE V.CLIENTE LIKE :CLIENTE")), porNome, 100);
    };
    RegistrarOperacao(nomeAntes);

    // Cupom da venda: o caminho inteiro do programa (consultas, relatório, páginas, PDF)
    g_pastaPdf = std::make_unique<QTemporaryDir>();
    g_destino = std::make_unique<TDestinoEmArquivos>(g_pastaPdf->path());
    // uma impressora "instalada": a impressão direta também vira PDF, sem aviso de falta de impressora
    g_destino->instaladas = {QStringLiteral("PDF")};
    g_destino->padrao = QStringLiteral("PDF");
    TOperacao cupom;
    cupom.nome = "Cupom da venda em PDF (ImprimeVenda, 3 linhas)";
    cupom.alvoMs = 150;
    cupom.exigeRazao = false;
    cupom.iteracoes = 30;
    cupom.nota = "a base só tem as consultas";
    const int venda = a.vendaCupom;
    // The destination is installed only for ImprimeVenda and removed before the check. limpar
    // empties earlier jobs, so exactly one job with a PDF is expected.
    cupom.programa = [dm, venda](int) {
        InstalarDestinoImpressao(g_destino.get());
        g_destino->limpar();
        dm->ImprimeVenda(venda);
        InstalarDestinoImpressao(nullptr);
        if (g_destino->trabalhos().size() != 1 || g_destino->trabalhos().first().pdf.isEmpty())
            throw std::runtime_error("o cupom não saiu em PDF");
    };
    // The base covers only the queries: the view's rows, the sale's CDCONTROLE, the sale looked up
    // by that code, and the company row.
    cupom.base = [venda](int) {
        const TParams p{{QStringLiteral("NRVENDA"), venda}};
        Base::Linhas(QStringLiteral("SELECT * FROM V_IMPRESSAO_VENDA WHERE NRVENDA = :NRVENDA"), p);
        const int cd = Base::Valor(QStringLiteral("SELECT CDCONTROLE FROM VENDA WHERE NRVENDA = :NRVENDA"), p).toInt();
        Base::Registro(QStringLiteral("SELECT * FROM VENDA WHERE CDCONTROLE = :CDCONTROLE"),
                       {{QStringLiteral("CDCONTROLE"), cd}});
        Base::Registro(QStringLiteral("SELECT * FROM EMPRESA"));
    };
    RegistrarOperacao(cupom);
}

// As três consultas do fechamento de um mês, só no banco: como o fechamento as faz (DISTINCT e
// GROUP BY nas visões) e lidas das tabelas, uma linha por OS/venda, para comparar.
void RegistrarConsultasDoFechamento()
{
    const TParams periodo{{QStringLiteral("DATAINICIAL"), kMesInicio}, {QStringLiteral("DATAFINAL"), kMesFim}};
    // The trailing space lets each WHERE clause be appended directly.
    const QString colunasVisao = QStringLiteral("SELECT DISTINCT NOME, NROS, DATAOS, VALOR_TOTAL, VALOR_DEVOLVIDO, "
                                                "DATA_DEVOLUCAO, DATA_PAGTO, VALOR_PAGO FROM V_IMPRESSAO_OS ");
    const QStringList comoNoFechamento{
        colunasVisao + QStringLiteral("WHERE STATUS = 'Retirado' AND DATA_PAGTO >= :DATAINICIAL AND DATA_PAGTO <= "
                                      ":DATAFINAL AND VALOR_PAGO > 0 ORDER BY NROS"),
        colunasVisao + QStringLiteral("WHERE STATUS = 'SEM REPARO' AND DATA_DEVOLUCAO >= :DATAINICIAL AND "
                                      "DATA_DEVOLUCAO <= :DATAFINAL AND (VALOR_DEVOLVIDO IS NOT NULL OR "
                                      "VALOR_DEVOLVIDO > 0) ORDER BY NROS"),
        QStringLiteral("SELECT DISTINCT NRVENDA, DATA_VENDA, CLIENTE, FORMA_PAGAMENTO, SUM(VALOR_TOTAL) VALOR FROM "
                       "V_IMPRESSAO_VENDA WHERE DATA_VENDA >= :DATAINICIAL AND DATA_VENDA <= :DATAFINAL GROUP BY "
                       "NRVENDA, DATA_VENDA, CLIENTE, FORMA_PAGAMENTO ORDER BY DATA_VENDA")};
    // Ends with the EXISTS filter and a space, so each suffix continues the filter with AND.
    const QString colunasTabelas = QStringLiteral(
        "SELECT C.NOME, OS.NROS, OS.DATAOS, OS.VALOR_TOTAL, OS.VALOR_DEVOLVIDO, OS.DATA_DEVOLUCAO, OS.DATA_PAGTO, "
        "CAST(OS.VALOR_PAGO AS DOUBLE PRECISION) VALOR_PAGO FROM ORDEM_SERVICO OS LEFT JOIN CLIENTES C ON "
        "C.CDCONTROLE = OS.CDCLIENTE WHERE EXISTS (SELECT 1 FROM ITENS_ORDEM_SERVICO I WHERE I.NROS = OS.NROS) ");
    const QStringList dasTabelas{
        colunasTabelas + QStringLiteral("AND OS.STATUS = 'Retirado' AND OS.DATA_PAGTO BETWEEN :DATAINICIAL AND "
                                        ":DATAFINAL AND OS.VALOR_PAGO > 0 ORDER BY OS.NROS"),
        colunasTabelas + QStringLiteral("AND OS.STATUS = 'SEM REPARO' AND OS.DATA_DEVOLUCAO BETWEEN :DATAINICIAL "
                                        "AND :DATAFINAL AND OS.VALOR_DEVOLVIDO IS NOT NULL ORDER BY OS.NROS"),
        QStringLiteral("SELECT V.NRVENDA, V.DATA_VENDA, V.CLIENTE, V.FORMA_PAGAMENTO, (SELECT SUM(I.VALOR_TOTAL) FROM "
                       "ITENS_VENDA I WHERE I.NRVENDA = V.NRVENDA) VALOR FROM VENDA V WHERE V.DATA_VENDA BETWEEN "
                       ":DATAINICIAL AND :DATAFINAL AND EXISTS (SELECT 1 FROM ITENS_VENDA I WHERE I.NRVENDA = "
                       "V.NRVENDA) ORDER BY V.DATA_VENDA")};
    // Two rows in the table. Each iteration runs all three commands of its list, one after
    // another, and there is no base.
    const QPair<const char*, QStringList> variantes[] = {
        {"Fechamento de um mês: as três consultas (DISTINCT nas visões), só o banco", comoNoFechamento},
        {"  (lidas das tabelas, uma linha por OS/venda), só o banco", dasTabelas}};
    for (const auto& v : variantes) {
        TOperacao op;
        op.nome = v.first;
        op.alvoMs = 100;
        op.exigeRazao = false;
        op.iteracoes = 20;
        const QStringList comandos = v.second;
        op.programa = [comandos, periodo](int) {
            for (const QString& c : comandos)
                Base::Linhas(c, periodo);
        };
        RegistrarOperacao(op);
    }
}

// O filtro de período do fechamento "respondido" com o mês das medições; nada mais abre.
class TDialogosFechamento : public IDialogos
{
public:
    // Every request except executarModal is passed to DialogosDeMedicao().
    void mensagem(const QString& texto, const QString& titulo, TIcone icone) override
    {
        DialogosDeMedicao().mensagem(texto, titulo, icone);
    }
    bool pergunta(const QString& texto, const QString& titulo, bool simPadrao) override
    {
        return DialogosDeMedicao().pergunta(texto, titulo, simPadrao);
    }
    bool entrada(const QString& titulo, const QString& rotulo, QString& valor) override
    {
        return DialogosDeMedicao().entrada(titulo, rotulo, valor);
    }
    QString escolherArquivo(const QString& titulo, const QString& filtro, const QString& pasta) override
    {
        return DialogosDeMedicao().escolherArquivo(titulo, filtro, pasta);
    }
    // Any modal dialog is answered without being shown: the measured month is written into the
    // module's period and Accepted is returned.
    int executarModal(QDialog*) override
    {
        ModuloDados->vp_Data_inicio = kMesInicio;
        ModuloDados->vp_Data_Fim = kMesFim;
        return QDialog::Accepted;
    }
};

void RegistrarImpressoesDaOS(const TAmostra& a)
{
    TModuloDados* dm = ModuloDados;
    // Requires exactly one print job with a non-empty PDF.
    auto conferirPdf = [] {
        if (g_destino->trabalhos().size() != 1 || g_destino->trabalhos().first().pdf.isEmpty())
            throw std::runtime_error("a impressão não saiu em PDF");
    };

    // OS completa (TIPO PADRAO em Impressora.ini), de uma OS com a figura do padrão
    const int nros = a.ordensComFigura.isEmpty() ? a.ordens.first() : a.ordensComFigura.first();
    // Uses the first order with a figure, or else the first sampled order. main calls this
    // function only when the sample has codes, and then a.ordens has 64 entries.
    TOperacao os;
    os.nome = "OS completa em PDF (ImprimirOS)";
    os.alvoMs = 150;
    os.exigeRazao = false;
    os.iteracoes = 30;
    os.nota = "a base só tem as consultas";
    // Installs the destination only around ImprimirOS, as the sale receipt does.
    os.programa = [dm, nros, conferirPdf](int) {
        InstalarDestinoImpressao(g_destino.get());
        g_destino->limpar();
        dm->ImprimirOS(nros);
        InstalarDestinoImpressao(nullptr);
        conferirPdf();
    };
    os.base = [nros](int) {
        Base::Linhas(QStringLiteral("SELECT * FROM V_IMPRESSAO_OS WHERE NROS = :NROS"),
                     {{QStringLiteral("NROS"), nros}});
        Base::Registro(QStringLiteral("SELECT * FROM EMPRESA"));
    };
    RegistrarOperacao(os);

    // Fechamento do mês: as três consultas, lidas inteiras (o relatório usa todas as linhas)
    const QVector<TDataset*> consultas{dm->Qry_Fechamento_de_Ordem_de_Servico,
                                       dm->Qry_Fechamento_de_Ordem_de_Servico_DEVOLVIDAS, dm->Qry_Relatorio_Vendas};
    const TParams periodo{{QStringLiteral("DATAINICIAL"), kMesInicio}, {QStringLiteral("DATAFINAL"), kMesFim}};
    TOperacao dados;
    dados.nome = "Relatorio_fechamento de um mês (as três consultas inteiras)";
    dados.alvoMs = 100;
    dados.iteracoes = 20;
    // Runs the closing report, then reads every row of its three datasets.
    dados.programa = [dm, consultas](int) {
        dm->Relatorio_fechamento(kMesInicio, kMesFim);
        for (TDataset* c : consultas)
            benchmark::DoNotOptimize(c->registros());
    };
    // Reruns each dataset's own SQL text with the period, as read when the base runs.
    dados.base = [consultas, periodo](int) {
        for (TDataset* c : consultas)
            Base::Linhas(c->sql().join(QLatin1Char('\n')), periodo);
    };
    RegistrarOperacao(dados);

    // ... e o relatório inteiro pelo menu "Relatórios": filtro, consultas, três relatórios, PDF
    TOperacao pdf;
    pdf.nome = "Fechamento de um mês em PDF (menu Relatórios)";
    pdf.alvoMs = 150;
    pdf.exigeRazao = false;
    pdf.iteracoes = 10;
    pdf.nota = "a base só tem as consultas";
    // The dialogs are static, so they outlive the call. They answer the period filter of the
    // Relatorios screen, and then the measurement dialogs are installed again before the check
    // throws.
    pdf.programa = [conferirPdf](int) {
        static TDialogosFechamento dialogos;
        InstalarDialogos(&dialogos);
        InstalarDestinoImpressao(g_destino.get());
        g_destino->limpar();
        const bool abriu = AbrirTela(QStringLiteral("Relatorios"), nullptr);
        InstalarDestinoImpressao(nullptr);
        InstalarDialogos(&DialogosDeMedicao());
        if (!abriu)
            throw std::runtime_error("a tela \"Relatorios\" não está registrada");
        conferirPdf();
    };
    // Shares the base of the report data, so the rest of the screen's path is not in the base.
    pdf.base = dados.base;
    RegistrarOperacao(pdf);
}

//==================================================================================================

int Juntar(int argc, char** argv)
{
    // Arguments from index 2 onward have the form escala=arquivo. For example, "0.1=a.tsv" gives
    // the label 0.1 and the file a.tsv.
    QStringList escalas;
    std::vector<std::vector<TResultado>> porEscala;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        escalas << arg.section(QLatin1Char('='), 0, 0);
        porEscala.push_back(LerTsv(arg.section(QLatin1Char('='), 1)));
    }
    // A call with only --juntar and no files returns 2.
    if (porEscala.empty())
        return 2;
    std::printf("%s", TabelaJunta(escalas, porEscala).toUtf8().constData());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // --juntar is handled before any Qt application is created.
    if (argc > 1 && std::string(argv[1]) == "--juntar")
        return Juntar(argc, argv);
    // Uses the offscreen platform unless one is already set, so the screens can be built without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepararAmbienteFirebird();
    TAplicacao app(argc, argv);

    QStringList args = QCoreApplication::arguments();
    // In child mode the process only runs FilhoMemoria and exits. MedirMemoria below is given this
    // same executable's path.
    const QString modoFilho = Opcao(args, QStringLiteral("--filho-memoria"));
    const QString pastaFilho = Opcao(args, QStringLiteral("--pasta-programa"));
    if (!modoFilho.isEmpty())
        return FilhoMemoria(pastaFilho, modoFilho == QLatin1String("todas"));

    const QString base = QFileInfo(Opcao(args, QStringLiteral("--base"))).absoluteFilePath();
    // The scale is used only in the table title, and defaults to "?".
    const QString escala = Opcao(args, QStringLiteral("--escala"), QStringLiteral("?"));
    const QString programa = Opcao(args, QStringLiteral("--programa"),
                                   QCoreApplication::applicationDirPath() + QStringLiteral("/../osvendas"));
    const QString tsv = Opcao(args, QStringLiteral("--tsv"));
    // removeAll takes the flag out of args, which are later passed to benchmark::Initialize.
    const bool semProcessos = args.removeAll(QStringLiteral("--sem-processos")) > 0;
    if (!QFileInfo::exists(base)) {
        std::fprintf(stderr, "bench_osvendas: base não encontrada (--base): %s\n", qPrintable(base));
        return 2;
    }

    // pasta de programa ao lado do bench (mesmo disco do executável: ligação dura)
    QTemporaryDir temp(QCoreApplication::applicationDirPath() + QStringLiteral("/pasta_programa_XXXXXX"));
    // The folder path ends in '/', and the base is given next to it.
    const TPastaPrograma pasta{temp.path() + QLatin1Char('/'), base};
    if (!temp.isValid() || !PrepararPastaPrograma(pasta)) {
        std::fprintf(stderr, "bench_osvendas: não foi possível preparar a pasta do programa\n");
        return 1;
    }

    // Processos filhos antes de abrir a base aqui: o motor embutido abre o arquivo com exclusividade.
    std::vector<TResultado> processos;
    if (!semProcessos) {
        // Startup is measured on the real program, resolved through canonicalFilePath; memory is
        // measured in two child runs of this executable, with false and with true.
        processos.push_back(MedirInicio(QFileInfo(programa).canonicalFilePath(), pasta, 15));
        processos.push_back(MedirMemoria(QCoreApplication::applicationFilePath(), pasta, false));
        processos.push_back(MedirMemoria(QCoreApplication::applicationFilePath(), pasta, true));
    }

    // From here on, the module reads the prepared program folder.
    FixarPastaAplicacao(pasta.pasta);
    InstalarDialogos(&DialogosDeMedicao());
    int resultado = 0;
    {
        // The module lives inside this block, so it is destroyed after LiberarTelas and after the
        // Base connection is reset, and before the table is printed.
        TModuloDados modulo;
        if (!modulo.ok()) {
            std::fprintf(stderr, "bench_osvendas: o módulo de dados não conectou em %s\n", qPrintable(base));
            return 1;
        }
        // The Base helpers and EscolherAmostra run on the module's connection.
        Base::Conexao(modulo.ConexaoFD());
        const TAmostra amostra = EscolherAmostra();
        // A clients-only base has no codes, and only the client measurements are registered.
        if (amostra.codigosBarras.isEmpty()) {
            RegistrarClientes(amostra);
        } else {
            // Removes lines left on the open sale before the sale measurements start.
            LimparVendaAberta();
            RegistrarVendaPorCodigo(amostra);
            RegistrarClientes(amostra);
            RegistrarOrdens(amostra);
            RegistrarVendas(amostra);
            RegistrarConsultasDoFechamento();
            RegistrarImpressoesDaOS(amostra);
        }

        // Builds a char* argv for Google Benchmark. The pointers are taken only after guardados is
        // complete, so no reallocation moves the bytes they point to.
        std::vector<char*> bargs;
        QVector<QByteArray> guardados;
        for (const QString& a : args)
            guardados << a.toLocal8Bit();
        for (QByteArray& a : guardados)
            bargs.push_back(a.data());
        int bargc = static_cast<int>(bargs.size());
        benchmark::Initialize(&bargc, bargs.data());
        if (benchmark::ReportUnrecognizedArguments(bargc, bargs.data()))
            return 2;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        // Clears the registered operations before the screens they use are released.
        benchmark::ClearRegisteredBenchmarks();
        LiberarTelas();
        // Cleans the open sale only when the sale measurements were registered.
        if (!amostra.codigosBarras.isEmpty())
            LimparVendaAberta();
        // Detaches the Base helpers before the module and its connection go away.
        Base::Conexao(QSqlDatabase());
    }
    // The process results are added after the in-process ones, so they appear at the end of the
    // table.
    for (const TResultado& r : processos)
        AnotarResultado(r);

    ImprimirTabela(Resultados(), "Escala " + escala.toStdString() + " — " + base.toStdString());
    // A failure to write the TSV is reported and makes the exit code 1, but the table has already
    // been printed.
    if (!tsv.isEmpty() && !GravarTsv(Resultados(), tsv)) {
        std::fprintf(stderr, "bench_osvendas: não foi possível gravar %s\n", qPrintable(tsv));
        resultado = 1;
    }
    InstalarDialogos(nullptr);
    FixarPastaAplicacao(QString());
    return resultado;
}
