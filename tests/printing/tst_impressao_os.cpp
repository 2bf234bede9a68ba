// Impressões da OS: o TIPO do Impressora.ini (impressora, impressão direta ou tela, aviso), os
// textos das condições, a autorização de descarte, as linhas de serviço, o checklist do recibo,
// as medidas do papel e a arrumação de cada folha (nada cortado, nada encavalado, metades iguais).
// Com OSV_SAIDA_IMPRESSOES=<pasta>, a conferência da arrumação grava ali o PDF de cada impressão.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <tuple>

#include "core/u_ArquivoIni.h"
#include "core/u_Dataset.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_ListaImpressoras.h"
#include "printing/urel_Impressao_OS.h"
#include "printing/urel_Impressao_OS_Compacta.h"
#include "printing/urel_Impressao_Retorno_OS.h"
#include "printing/urel_Recibo_de_Entrada.h"
#include "serviceorders/u_CadCheckList_Entrada_OS.h"
#include "serviceorders/u_CadOrdemdeServico.h"
#include "serviceorders/u_ListaOrdensdeServico.h"
#include "support/ambiente_teste.h"
#include "support/suporte.h"

namespace {
// Tolerance in millimetres for the geometric checks, absorbing rounding in computed positions.
constexpr double Tol = 0.05; // mm
// Order number used by most tests. osInexistenteAvisa asks for 999, which no test creates.
constexpr int kOS = 31;

// Constant start of the discard authorization text. When a deadline exists, its date is appended
// right after the ": ".
const QString kAutorizacao =
    QStringLiteral("AUTORIZO A VENDA OU DOAÇÃO DO MEU APARELHO SE EU NÃO FIZER A RETIRADA DELE ATÉ : ");

// Impressoras "instaladas" com uma padrão que nenhuma finalidade usa: cair nela se vê.
struct Cenario
{
    // amb is declared before destino, so it is built first and destroyed last. destino is
    // uninstalled in the destructor body, before either member goes away.
    AmbienteTeste amb{OpcoesAmbiente{.demo = true}};
    TDestinoEmArquivos destino;

    Cenario()
    {
        destino.instaladas = {"PDF_A4", "PDF_TERMICA", "OUTRA"};
        // "OUTRA" is the system default, but no printer key names it, so a job on OUTRA means the
        // configured printer was not found.
        destino.padrao = "OUTRA";
        InstalarDestinoImpressao(&destino);
        // One printer per purpose: A4 for the standard OS, thermal for the compact OS and for
        // sales. TIPO_IMPRESSORA_OS stays unset until tipo() is called.
        TArquivoIni ini(ArquivoImpressoras());
        ini.gravar("IMPRESSORA_OS_PADRAO", "NOME", "PDF_A4");
        ini.gravar("IMPRESSORA_OS_TERMICA", "NOME", "PDF_TERMICA");
        ini.gravar("IMPRESSORA_VENDAS", "NOME", "PDF_TERMICA");
    }
    ~Cenario() { InstalarDestinoImpressao(nullptr); }

    // Valor nulo: a chave não existe no arquivo.
    void tipo(const QString& valor)
    {
        // A null QString leaves the key absent, while an empty string writes an empty TIPO. Only
        // the latter is expected to warn.
        if (!valor.isNull())
            TArquivoIni(ArquivoImpressoras()).gravar("TIPO_IMPRESSORA_OS", "TIPO", valor);
    }
    // First recorded job; callers check the job count before using it.
    const TTrabalhoImpressao& trabalho() const { return destino.trabalhos().first(); }
};

struct TDadosOS
{
    int servicos = 3;
    bool prazo = true;
    // Column names from CondicoesOS that get "S"; every other condition column gets "N".
    QString marcadas = QStringLiteral("SEM_CHIP"); // colunas com "S", separadas por vírgula
    QString observacao = QStringLiteral("TELA COM MANCHA");
    // %1 is replaced by the line number, so each service line has distinct texts.
    QString defeito = QStringLiteral("DEFEITO %1");
    QString servico = QStringLiteral("SERVIÇO %1");
    QString motivo = QStringLiteral("VOLTOU A DESLIGAR");
};

// OS de 15/03/2024 (prazo de retirada 13/06/2024) da cliente MARIA APARECIDA SOUZA, com serviços
// de 10, 20, 30... e retorno em 02/04/2024.
void CriarOS(AmbienteTeste& amb, int nros, const TDadosOS& d = TDadosOS())
{
    // Service values are 10 × i, so three lines give 10 + 20 + 30 = 60,00, the total the summaries
    // show.
    for (int i = 1; i <= d.servicos; ++i)
        amb.exec("INSERT INTO ITENS_ORDEM_SERVICO (NROS, DEFEITO, SERVICO_EXECUTADO, VALOR, FUNCIONARIO) "
                 "VALUES (:N, :D, :S, :V, 'ADMIN')",
                 {{"N", nros}, {"D", d.defeito.arg(i)}, {"S", d.servico.arg(i)}, {"V", 10.0 * i}});
    // The customer is looked up by name, not inserted; the row comes from the environment's data.
    const int cliente = amb.valor("SELECT CDCONTROLE FROM CLIENTES WHERE NOME = 'MARIA APARECIDA SOUZA'").toInt();
    // Fixed parameters first, then one per condition column, named after the column so it matches
    // the :SEM_CHIP … placeholders of the INSERT.
    TParametros p{{"N", nros}, {"C", cliente}, {"O", d.observacao}, {"M", d.motivo}};
    const QStringList marcadas = d.marcadas.split(',', Qt::SkipEmptyParts);
    for (const TCondicaoOS& c : CondicoesOS())
        p << qMakePair(c.coluna, QVariant(marcadas.contains(c.coluna) ? QStringLiteral("S") : QStringLiteral("N")));
    // DATAOS 15/03/2024, HORA 10:42 and DATA_RETORNO 02/04/2024 are the values the return receipt
    // must show. DATA_PRAZO_PARA_RETIRAR is not set here, yet with prazo the print shows
    // 13/06/2024.
    amb.exec("INSERT INTO ORDEM_SERVICO (NROS, CDCLIENTE, DATAOS, STATUS, TPAPARELHO, MARCA, MODELO, IMEI, "
             "OBSERVACAO, SEM_CHIP, NAO_LIGA, CARREGADOR, SEM_TAMPA_BATERIA, CARTAO_MEMORIA, LENTE_RISCADA, "
             "LENTE_TRINCADA, DISPLAY_TRINCADO, CARCACA_TRINCADA, CARCACA_RISCADA, FUNCIONARIO, HORA, RETORNO, "
             "DATA_RETORNO, MOTIVO_RETORNO) VALUES (:N, :C, '2024-03-15', 'Aberta', 'C', 'SAMSUNG', 'GALAXY A12', "
             "'356789012345678', :O, :SEM_CHIP, :NAO_LIGA, :CARREGADOR, :SEM_TAMPA_BATERIA, :CARTAO_MEMORIA, "
             ":LENTE_RISCADA, :LENTE_TRINCADA, :DISPLAY_TRINCADO, :CARCACA_TRINCADA, :CARCACA_RISCADA, 'ADMIN', "
             "'10:42', 'S', '2024-04-02', :M)",
             p);
    // Clearing the deadline after the insert gives the "sem prazo" case.
    if (!d.prazo)
        amb.exec("UPDATE ORDEM_SERVICO SET DATA_PRAZO_PARA_RETIRAR = NULL WHERE NROS = :N", {{"N", nros}});
}

// Checklist da OS: (ponto, aprovado, funcionário), na ordem de geração.
void CriarChecklist(AmbienteTeste& amb, int nros, const QVector<std::tuple<QString, QString, QString>>& linhas)
{
    // Rows go in in list order, which is the order the receipt prints them; an empty aprovado
    // means not approved.
    for (const auto& [item, aprovado, funcionario] : linhas)
        amb.exec("INSERT INTO CHECKLIST_ENTRADA_OS (NROS, ITEM, APROVADO, FUNCIONARIO) VALUES (:N, :I, :A, :F)",
                 {{"N", nros}, {"I", item}, {"A", aprovado}, {"F", funcionario}});
}

// Keeps only text items with non-empty text, optionally of one band. Because empty texts are
// dropped, an unapproved checklist row shows only its item name.
QVector<TItemImpresso> Textos(const QVector<TItemImpresso>& itens, std::optional<TTipoBanda> banda = std::nullopt)
{
    QVector<TItemImpresso> r;
    for (const TItemImpresso& i : itens)
        if (i.tipo() == TTipoElemento::Texto && !i.elemento.texto.isEmpty() && (!banda || i.banda == *banda))
            r << i;
    return r;
}

QStringList TextosDe(const QVector<TItemImpresso>& itens, std::optional<TTipoBanda> banda = std::nullopt)
{
    QStringList r;
    for (const TItemImpresso& i : Textos(itens, banda))
        r << i.elemento.texto;
    return r;
}

// Linhas do detalhe impressas (cada linha de dados uma vez, qualquer que seja o número de elementos).
int LinhasDoDetalhe(const QVector<TItemImpresso>& itens)
{
    // A set, so a detail row made of several elements counts once.
    QSet<int> linhas;
    for (const TItemImpresso& i : itens)
        if (i.banda == TTipoBanda::Detalhe)
            linhas << i.linha;
    return int(linhas.size());
}

QVector<QSqlRecord> LinhasDaView(AmbienteTeste& amb, int nros)
{
    // Ordered by DEFEITO so the rows reach the builders in a stable order.
    return amb.registros("SELECT * FROM V_IMPRESSAO_OS WHERE NROS = :N ORDER BY DEFEITO", {{"N", nros}});
}

enum class TLayout
{
    Completa,
    Compacta,
    Recibo,
    Retorno
};

// Builds a report from the same view rows the print operations use, without sending anything to a
// printer.
TRelatorio Montar(TLayout layout, AmbienteTeste& amb, int nros)
{
    const QVector<QSqlRecord> linhas = LinhasDaView(amb, nros);
    const TEmpresa empresa = amb.modulo()->FEmpresa();
    switch (layout) {
    case TLayout::Completa:
        return RelatorioOS(linhas, empresa);
    case TLayout::Compacta:
        return RelatorioOSCompacta(linhas, empresa);
    case TLayout::Recibo: {
        // The receipt reads the module's checklist query, so that query must be opened for this OS
        // before its rows are taken.
        amb.modulo()->AbrirCheckList_Entrada_OS(nros);
        return RelatorioReciboEntrada(linhas, amb.modulo()->Qry_CheckLista_Entrada_OS->todasAsLinhas(), empresa);
    }
    case TLayout::Retorno:
        return RelatorioRetornoOS(linhas, empresa);
    }
    // Reached only for a value outside the enum; yields an empty report.
    return TRelatorio();
}
} // namespace

// Lets TLayout be a QTest data column.
Q_DECLARE_METATYPE(TLayout)

class TesteImpressaoOS : public QObject
{
    Q_OBJECT

private slots:
    // ImprimirOS: o TIPO escolhe a folha e a impressora; vazio avisa; o resto não faz nada.
    void imprimirOSPeloTipo_data()
    {
        // Maps each TIPO value to the expected report name, printer, paper size in mm, orientation
        // and warning.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("relatorio"); // vazio: nada impresso
        QTest::addColumn<QString>("impressora");
        QTest::addColumn<QSizeF>("papel");
        QTest::addColumn<bool>("paisagem");
        QTest::addColumn<QString>("mensagem");
        const QString aviso = QStringLiteral("Não existe definição de impressora para as Ordens de Serviços !");
        // PADRAO prints the full OS on A4 in landscape.
        QTest::newRow("PADRAO") << "PADRAO"
                                << "QRP_OS"
                                << "PDF_A4" << QSizeF(210, 297) << true << "";
        // TERMICA prints the compact OS on 80 × 220 mm paper, portrait.
        QTest::newRow("TERMICA") << "TERMICA"
                                 << "qrp_OS_Compacta"
                                 << "PDF_TERMICA" << QSizeF(80, 220) << false << "";
        // An empty TIPO is the only row that warns; nothing is printed.
        QTest::newRow("vazio") << ""
                               << ""
                               << "" << QSizeF() << false << aviso;
        // A missing key and lowercase "termica" both do nothing and show no message, so the match
        // is case-sensitive.
        QTest::newRow("sem a chave") << QString() << ""
                                     << "" << QSizeF() << false << "";
        QTest::newRow("minúsculas") << "termica"
                                    << ""
                                    << "" << QSizeF() << false << "";
    }
    void imprimirOSPeloTipo()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, relatorio);
        QFETCH(QString, impressora);
        QFETCH(QSizeF, papel);
        QFETCH(bool, paisagem);
        QFETCH(QString, mensagem);
        Cenario c;
        c.tipo(tipo);
        CriarOS(c.amb, kOS);

        c.amb.modulo()->ImprimirOS(kOS);

        // For rows without a warning, ultimaMensagem is compared with an empty string.
        QCOMPARE(c.amb.dialogos().ultimaMensagem(), mensagem);
        QCOMPARE(c.destino.trabalhos().size(), relatorio.isEmpty() ? 0 : 1);
        if (relatorio.isEmpty())
            return;
        const TTrabalhoImpressao& t = c.trabalho();
        QVERIFY(!t.visualizacao); // direto na impressora, sem tela
        QCOMPARE(t.impressora, impressora);
        QCOMPARE(t.titulo, relatorio);
        QCOMPARE(t.paginas.size(), 1);
        QCOMPARE(t.paginas.first().papel, papel);
        QCOMPARE(t.paginas.first().paisagem, paisagem);
        // The customer name proves the job holds this OS's data.
        QVERIFY(TextosDe(t.itens()).contains(QStringLiteral("MARIA APARECIDA SOUZA")));
    }

    // A impressora configurada que não está instalada manda para a padrão do sistema, sem aviso.
    void impressoraNaoInstaladaVaiParaAPadrao()
    {
        Cenario c;
        c.tipo("PADRAO");
        // Configures a printer that is not installed; the job must go to the system default,
        // OUTRA.
        TArquivoIni(ArquivoImpressoras()).gravar("IMPRESSORA_OS_PADRAO", "NOME", "REMOVIDA");
        CriarOS(c.amb, kOS);
        c.amb.modulo()->ImprimirOS(kOS);
        QCOMPARE(c.destino.trabalhos().size(), 1);
        QCOMPARE(c.trabalho().impressora, QStringLiteral("OUTRA"));
        QVERIFY(c.amb.dialogos().mensagens().isEmpty());
    }

    // Recibo de entrada: só com TERMICA, na tela, com a impressora da OS térmica.
    void reciboPeloTipo_data()
    {
        // Only TERMICA prints the receipt. PADRAO skips silently, an empty TIPO warns, and a
        // missing key skips without a message.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("imprime");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("TERMICA") << "TERMICA" << true << "";
        QTest::newRow("PADRAO") << "PADRAO" << false << "";
        QTest::newRow("vazio") << "" << false << "Não existe definição de impressora para as Ordens de Serviços !";
        QTest::newRow("sem a chave") << QString() << false << "";
    }
    void reciboPeloTipo()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, imprime);
        QFETCH(QString, mensagem);
        Cenario c;
        c.tipo(tipo);
        CriarOS(c.amb, kOS);
        // One checklist row, so the receipt has subdetail content.
        CriarChecklist(c.amb, kOS, {{"TELA", "S", "ANA"}});

        c.amb.modulo()->Imprimir_Recibo_Entrada_OS(kOS);

        QCOMPARE(c.amb.dialogos().ultimaMensagem(), mensagem);
        QCOMPARE(c.destino.trabalhos().size(), imprime ? 1 : 0);
        if (!imprime)
            return;
        const TTrabalhoImpressao& t = c.trabalho();
        QVERIFY(t.visualizacao);
        QCOMPARE(t.impressora, QStringLiteral("PDF_TERMICA"));
        // The receipt paper is 80 × 297.13 mm, unlike the 80 × 220 mm of the compact OS.
        QCOMPARE(t.paginas.first().papel, QSizeF(80, 297.13));
        QVERIFY(!t.paginas.first().paisagem);
        QCOMPARE(TextosDe(t.itens(), TTipoBanda::Titulo).first(), QStringLiteral("RECIBO DE ENTRADA"));
    }

    // Comprovante de retorno: na tela, na impressora de vendas, sem olhar o TIPO; hora da impressão.
    void retornoNaImpressoraDeVendas()
    {
        Cenario c;
        // The sales printer becomes PDF_A4, so the job's printer shows which key was read. No TIPO
        // is written, and the receipt prints anyway.
        TArquivoIni(ArquivoImpressoras()).gravar("IMPRESSORA_VENDAS", "NOME", "PDF_A4");
        CriarOS(c.amb, kOS);
        // The clock is set so the print time 16:05:30 appears on the receipt next to the order's
        // own HORA of 10:42.
        FixarRelogio(QDateTime(QDate(2024, 4, 2), QTime(16, 5, 30)));

        c.amb.modulo()->ImprimeRetornoOS(kOS);

        QCOMPARE(c.destino.trabalhos().size(), 1);
        const TTrabalhoImpressao& t = c.trabalho();
        QVERIFY(t.visualizacao);
        QCOMPARE(t.impressora, QStringLiteral("PDF_A4"));
        // Paper is 79.9 × 131.5 mm, portrait.
        QCOMPARE(t.paginas.first().papel, QSizeF(79.9, 131.5));
        QVERIFY(!t.paginas.first().paisagem);
        const QStringList titulo = TextosDe(t.itens(), TTipoBanda::Titulo);
        // Return motive, return date, print time, order date and hour, and customer all come out
        // in the title band.
        for (const char* texto : {"RETORNO DE ORDEM DE SERVIÇO", "VOLTOU A DESLIGAR", "02/04/2024", "16:05:30",
                                  "15/03/2024", "10:42", "MARIA APARECIDA SOUZA"})
            QVERIFY2(titulo.contains(QString::fromUtf8(texto)), texto);
        QVERIFY(c.amb.dialogos().mensagens().isEmpty());
    }

    // OS sem linhas na view: avisa e não manda folha em branco para a impressora.
    void osInexistenteAvisa_data()
    {
        QTest::addColumn<int>("operacao");
        QTest::newRow("ImprimirOS") << 0;
        QTest::newRow("Imprimir_Recibo_Entrada_OS") << 1;
        QTest::newRow("ImprimeRetornoOS") << 2;
    }
    void osInexistenteAvisa()
    {
        QFETCH(int, operacao);
        // TIPO TERMICA makes every operation print if the OS existed. OS 31 exists but is not the
        // one requested.
        Cenario c;
        c.tipo("TERMICA");
        CriarOS(c.amb, kOS);
        TModuloDados* dm = c.amb.modulo();
        // One lambda per row, selected by the operacao column.
        const std::function<void(int)> operacoes[] = {[dm](int n) { dm->ImprimirOS(n); },
                                                      [dm](int n) { dm->Imprimir_Recibo_Entrada_OS(n); },
                                                      [dm](int n) { dm->ImprimeRetornoOS(n); }};
        // Order 999 has no rows in V_IMPRESSAO_OS.
        operacoes[operacao](999);
        QVERIFY(c.destino.trabalhos().isEmpty());
        QCOMPARE(c.amb.dialogos().mensagens(), QStringList{QStringLiteral("Ordem de Serviço não encontrada")});
    }

    // Três serviços: três linhas de detalhe, o cabeçalho da OS uma vez (nas duas vias da completa).
    void tresServicos_data()
    {
        // vias is how many times each copy-level text appears: the full layout prints two copies
        // on one page.
        QTest::addColumn<TLayout>("layout");
        QTest::addColumn<int>("vias");
        QTest::newRow("completa") << TLayout::Completa << 2;
        QTest::newRow("compacta") << TLayout::Compacta << 1;
        QTest::newRow("retorno") << TLayout::Retorno << 1;
    }
    void tresServicos()
    {
        QFETCH(TLayout, layout);
        QFETCH(int, vias);
        Cenario c;
        CriarOS(c.amb, kOS);
        const QVector<TPagina> paginas = Montar(layout, c.amb, kOS).paginar();
        const QVector<TItemImpresso> itens = ItensDe(paginas);

        QCOMPARE(paginas.size(), 1);
        // Three service lines give three distinct detail rows, whatever the number of copies.
        QCOMPARE(LinhasDoDetalhe(itens), 3);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(TextosDe(itens).count(QStringLiteral("SERVIÇO %1").arg(i)), vias);
        const QStringList titulo = TextosDe(itens, TTipoBanda::Titulo);
        // The OS number and the customer appear once per copy, not once per service line.
        QCOMPARE(titulo.count(QString::number(kOS)), vias);
        QCOMPARE(titulo.count(QStringLiteral("MARIA APARECIDA SOUZA")), vias);
        if (layout != TLayout::Retorno) // o comprovante não mostra valores
            QCOMPARE(TextosDe(itens, TTipoBanda::Sumario).count(QStringLiteral("60,00")), vias);
    }

    // SEM_CHIP "S" e o resto "N": "[X] Sem Chip" e nove "[ ]" nas estreitas.
    void condicoesNasEstreitas_data()
    {
        QTest::addColumn<TLayout>("layout");
        QTest::newRow("compacta") << TLayout::Compacta;
        QTest::newRow("recibo") << TLayout::Recibo;
    }
    void condicoesNasEstreitas()
    {
        QFETCH(TLayout, layout);
        Cenario c;
        CriarOS(c.amb, kOS);
        // Only title texts starting with '[' are condition lines; they come out in CondicoesOS
        // order.
        const QStringList textos = TextosDe(ItensDe(Montar(layout, c.amb, kOS).paginar()), TTipoBanda::Titulo);
        QStringList condicoes;
        for (const QString& t : textos)
            if (t.startsWith('['))
                condicoes << t;
        // The labels here differ from the full layout's, e.g. "Sem Chip" here against "Sem CHIP"
        // there.
        QCOMPARE(condicoes, (QStringList{"[X] Sem Chip", "[ ] Não liga", "[ ] Carregador", "[ ] Cartão de Memória",
                                         "[ ] Sem Bateria", "[ ] Lente Riscada", "[ ] Lente Trincada",
                                         "[ ] Display trincado", "[ ] Carcaça Trincada", "[ ] Carcaça Riscada"}));
    }

    // Na completa: a caixa marcada e o rótulo em negrito só para a condição "S", nas duas vias.
    void condicaoMarcadaNaCompleta_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("sem chip") << "SEM_CHIP"
                                  << "Sem CHIP";
        QTest::newRow("carcaça riscada") << "CARCACA_RISCADA"
                                         << "Carcaça riscada";
    }
    void condicaoMarcadaNaCompleta()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, rotulo);
        Cenario c;
        TDadosOS dados;
        // Only this column is "S".
        dados.marcadas = coluna;
        CriarOS(c.amb, kOS, dados);
        const QVector<TItemImpresso> itens = ItensDe(Montar(TLayout::Completa, c.amb, kOS).paginar());
        int caixas = 0;
        QVector<TItemImpresso> marcadas;
        for (const TItemImpresso& i : itens)
            if (i.tipo() == TTipoElemento::Marcacao) {
                ++caixas;
                if (i.elemento.marcado)
                    marcadas << i;
            }
        // 10 conditions × 2 copies = 20 boxes; one marked box per copy makes 2.
        QCOMPARE(caixas, 20);
        QCOMPARE(marcadas.size(), 2);
        QStringList negritos;
        for (const TItemImpresso& t : Textos(itens, TTipoBanda::Titulo)) {
            if (!t.elemento.fonte.negrito)
                continue;
            negritos << t.elemento.texto;
            // o rótulo em negrito fica ao lado da caixa marcada
            if (t.elemento.texto == rotulo)
                QVERIFY(std::any_of(marcadas.begin(), marcadas.end(), [&t](const TItemImpresso& m) {
                    // Same row within 1 mm, with the label starting within 2 mm of the box's right
                    // edge.
                    return qAbs(m.ret().top() - t.ret().top()) < 1 && qAbs(t.ret().left() - m.ret().right()) < 2;
                }));
        }
        // The marked label is bold in both copies, and no other condition label may be bold.
        QCOMPARE(negritos.count(rotulo), 2);
        for (const TCondicaoOS& cond : CondicoesOS())
            if (cond.rotulo != rotulo)
                QVERIFY2(!negritos.contains(cond.rotulo), qPrintable(cond.rotulo));
    }

    // "... ATÉ : " e o prazo; sem prazo termina no ": ". Nas duas vias da completa, sem corte.
    void autorizacaoDeDescarte_data()
    {
        QTest::addColumn<bool>("prazo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("com prazo") << true << kAutorizacao + "13/06/2024";
        QTest::newRow("sem prazo") << false << kAutorizacao;
    }
    void autorizacaoDeDescarte()
    {
        QFETCH(bool, prazo);
        QFETCH(QString, texto);
        Cenario c;
        TDadosOS dados;
        dados.prazo = prazo;
        CriarOS(c.amb, kOS, dados);
        // Self-check of the data row's expected ending.
        QVERIFY(texto.endsWith(prazo ? "ATÉ : 13/06/2024" : "ATÉ : "));
        const QVector<TItemImpresso> itens = ItensDe(Montar(TLayout::Completa, c.amb, kOS).paginar());
        QVector<TItemImpresso> autorizacoes;
        for (const TItemImpresso& t : Textos(itens, TTipoBanda::Sumario))
            if (t.elemento.texto == texto)
                autorizacoes << t;
        QCOMPARE(autorizacoes.size(), 2);
        for (const TItemImpresso& a : autorizacoes) {
            // The laid-out lines, joined and whitespace-normalised, must rebuild the whole text,
            // so nothing was clipped.
            QVERIFY(a.linhas.size() <= 2); // a caixa quebra em até duas linhas, sem cortar
            QCOMPARE(a.linhas.join(' ').simplified(), texto.simplified());
        }
        // a via do cliente (esquerda) tem o aviso da entrega; a da loja (direita), a declaração
        const auto x = [&itens](const QString& inicio) {
            for (const TItemImpresso& t : Textos(itens, TTipoBanda::Sumario))
                if (t.elemento.texto.startsWith(inicio))
                    return t.ret().left();
            return -1.0;
        };
        // 5 + 143.5 = 148.5 mm, the horizontal middle of the landscape page. Items left of it
        // belong to the customer copy, items right of it to the store copy.
        const double meio = 5 + 287.0 / 2;
        // x returns -1 when the text is missing, so the >= 0 check also proves the notice is
        // present.
        QVERIFY(x("O APARELHO SERÁ ENTREGUE SOMENTE") >= 0 && x("O APARELHO SERÁ ENTREGUE SOMENTE") < meio);
        QVERIFY(x("Declaro estar ciente") > meio);
    }

    // Recibo: aprovado imprime "S" e o visto, não aprovado nenhum dos dois; o checklist sai uma vez
    // (mesmo com três serviços) e o técnico é o da última linha.
    void checklistNoRecibo()
    {
        Cenario c;
        CriarOS(c.amb, kOS);
        // TOUCH is unapproved and has no technician; CARLOS is on the last row.
        CriarChecklist(c.amb, kOS, {{"TELA", "S", "ANA"}, {"TOUCH", "", ""}, {"MICROFONE", "S", "CARLOS"}});
        const QVector<TItemImpresso> itens = ItensDe(Montar(TLayout::Recibo, c.amb, kOS).paginar());
        QMap<int, QStringList> porLinha;
        // Groups texts by subLinha, the checklist row index in the subdetail band. If the
        // checklist repeated for each of the three services, there would be more than three
        // groups.
        for (const TItemImpresso& t : Textos(itens, TTipoBanda::SubDetalhe))
            porLinha[t.subLinha] << t.elemento.texto;
        QCOMPARE(porLinha.size(), 3);
        QCOMPARE(porLinha.value(0), (QStringList{"TELA", "S", "✓"}));
        // Only the item name survives the non-empty filter for an unapproved row.
        QCOMPARE(porLinha.value(1), QStringList{"TOUCH"});
        QCOMPARE(porLinha.value(2), (QStringList{"MICROFONE", "S", "✓"}));
        const QStringList sumario = TextosDe(itens, TTipoBanda::Sumario);
        // The technician is the summary text that comes right after the "Técnico" label in paint
        // order.
        const int tecnico = int(sumario.indexOf(QStringLiteral("Técnico")));
        QVERIFY(tecnico >= 0);
        QCOMPARE(sumario.value(tecnico + 1), QStringLiteral("CARLOS"));
    }

    // Pela tela: F2 ("Imprimir recibo") na janela do checklist mostra o recibo; a janela mostra a
    // mesma consulta que o recibo reabre, e continua na linha em que estava.
    void f2NoChecklistDaOS()
    {
        Cenario c;
        c.tipo("TERMICA");
        CriarOS(c.amb, kOS);
        CriarChecklist(c.amb, kOS, {{"TELA", "S", "ANA"}, {"TOUCH", "", ""}, {"MICROFONE", "", ""}});
        // The window shows the module's checklist query, so it is opened here first.
        c.amb.modulo()->AbrirCheckList_Entrada_OS(kOS);
        Tfrm_CadChecklist_Entrada_OS janela(kOS);
        janela.show();
        // Made active so F2 reaches the form's key handling.
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        TDataset* linhas = c.amb.modulo()->Qry_CheckLista_Entrada_OS;
        // Moves to the third row, index 2. The receipt reopens the same query, and the check after
        // F2 shows the position is kept.
        linhas->irPara(2);
        QTest::keyClick(&janela, Qt::Key_F2);
        QCOMPARE(c.destino.trabalhos().size(), 1);
        QVERIFY(c.trabalho().visualizacao);
        QCOMPARE(c.trabalho().titulo, QStringLiteral("Recibo de entrada"));
        QVERIFY(TextosDe(c.trabalho().itens(), TTipoBanda::SubDetalhe).contains(QStringLiteral("MICROFONE")));
        QCOMPARE(linhas->linhaAtual(), 2);
    }

    // O logo da completa vem do arquivo de var_LOGO; arquivo que não existe deixa sem figura.
    void logoDaCompleta_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::newRow("existe") << true;
        QTest::newRow("não existe") << false;
    }
    void logoDaCompleta()
    {
        QFETCH(bool, existe);
        Cenario c;
        CriarOS(c.amb, kOS);
        // Logo path inside the temporary folder. In the "não existe" row nothing is written there.
        const QString caminho = c.amb.pastaTemporaria() + "/logo_loja.png";
        if (existe) {
            // A 160 × 50 px image; the printed figure must be that size converted with MmDePixels.
            QImage logo(160, 50, QImage::Format_RGB32);
            logo.fill(Qt::darkBlue);
            QVERIFY(logo.save(caminho));
        }
        // LOGO holds a file path on the company row.
        c.amb.exec("UPDATE EMPRESA SET LOGO = :L", {{"L", caminho}});
        int figuras = 0;
        for (const TItemImpresso& i : ItensDe(Montar(TLayout::Completa, c.amb, kOS).paginar()))
            if (i.tipo() == TTipoElemento::Figura) {
                ++figuras;
                QCOMPARE(i.ret().size(), QSizeF(MmDePixels(160), MmDePixels(50)));
            }
        // One figure per copy, or none at all, and no warning for a missing file.
        QCOMPARE(figuras, existe ? 2 : 0);
        QVERIFY(c.amb.dialogos().mensagens().isEmpty());
    }

    // A arrumação de cada folha com textos longos e todas as condições marcadas: nenhum texto
    // cortado ou passando da sua caixa, nada encavalado, tudo dentro das margens; na completa as
    // duas vias iguais (menos o fim do sumário, que é diferente de propósito).
    void arrumacaoDaFolha_data()
    {
        QTest::addColumn<TLayout>("layout");
        QTest::newRow("completa") << TLayout::Completa;
        QTest::newRow("compacta") << TLayout::Compacta;
        QTest::newRow("recibo") << TLayout::Recibo;
        QTest::newRow("retorno") << TLayout::Retorno;
    }
    void arrumacaoDaFolha()
    {
        QFETCH(TLayout, layout);
        Cenario c;
        TDadosOS dados;
        // Every condition column is marked, so all conditions print in their marked form at once.
        QStringList todas;
        for (const TCondicaoOS& cond : CondicoesOS())
            todas << cond.coluna;
        dados.marcadas = todas.join(',');
        // Long texts: the observation is cut to 100 characters and the motive has 50. Each defect
        // and service text is at most 80 with its line number; the checks after CriarOS pin these
        // lengths.
        dados.observacao = QString("APARELHO CHEGOU COM A TELA TRINCADA NO CANTO SUPERIOR E A TAMPA TRASEIRA SOLTA; "
                                   "CLIENTE PEDE URGÊNCIA")
                               .left(100);
        dados.defeito = "NÃO CARREGA E ESQUENTA MUITO QUANDO LIGADO NA TOMADA, DESLIGA SOZINHO (LINHA %1)";
        dados.servico = "TROCA DO CONECTOR DE CARGA E LIMPEZA DA PLACA COM ULTRASSOM, TESTES FINAIS (%1)";
        dados.motivo = "VOLTOU A DESLIGAR SOZINHO DEPOIS DE DOIS DIAS DE U";
        CriarOS(c.amb, kOS, dados);
        QCOMPARE(dados.observacao.size(), 100);
        QVERIFY(dados.defeito.arg(1).size() <= 80 && dados.servico.arg(1).size() <= 80);
        QCOMPARE(dados.motivo.size(), 50);
        // The checklist includes a long item name, to test wrapping in the receipt.
        CriarChecklist(c.amb, kOS,
                       {{"TELA", "S", "ANA"},
                        {"CÂMERA TRASEIRA", "", ""},
                        {"BOTÕES LATERAIS DE VOLUME E LIGA/DESLIGA", "S", "CARLOS"}});
        // o logo entra na conferência da completa (as estreitas não carregam figura)
        const QString logo = c.amb.pastaTemporaria() + "/logo_loja.png";
        // A 320 × 100 px logo, larger than in logoDaCompleta, so the full layout's overlap checks
        // include a big figure.
        QImage figura(320, 100, QImage::Format_RGB32);
        figura.fill(Qt::darkBlue);
        QVERIFY(figura.save(logo));
        c.amb.exec("UPDATE EMPRESA SET LOGO = :L", {{"L", logo}});
        const TRelatorio rel = Montar(layout, c.amb, kOS);
        const QVector<TPagina> paginas = rel.paginar();
        // When OSV_SAIDA_IMPRESSOES is set, the report is also written as <name>.pdf in that
        // folder. When unset, no file is written.
        const QByteArray saida = qgetenv("OSV_SAIDA_IMPRESSOES");
        if (!saida.isEmpty())
            QVERIFY(ImprimirEmPdf({rel}, QDir(QString::fromLocal8Bit(saida)).filePath(rel.nome + ".pdf")));

        QCOMPARE(paginas.size(), 1);
        // Printable area: starts at the left and top margins, spans the usable width, and its
        // height is the sheet height minus the top and bottom margins.
        const QRectF area(rel.margens.left(), rel.margens.top(), rel.larguraUtil(),
                          rel.tamanhoFolha().height() - rel.margens.top() - rel.margens.bottom());
        // linhas têm largura ou altura 0: a conferência é pelas pontas
        const auto dentro = [&area](const QRectF& r) {
            // Every edge gets Tol of slack.
            return r.left() >= area.left() - Tol && r.right() <= area.right() + Tol && r.top() >= area.top() - Tol &&
                   r.bottom() <= area.bottom() + Tol;
        };
        // Problems are collected and reported together instead of stopping at the first.
        QStringList problemas;
        QVector<QPair<QRectF, QString>> ocupados;
        for (const TItemImpresso& i : paginas.first().itens) {
            // Non-text items are labelled "(elemento)" in the messages.
            const QString nome = i.tipo() == TTipoElemento::Texto ? i.elemento.texto : QStringLiteral("(elemento)");
            if (!dentro(i.ret()))
                problemas << "fora da área: " + nome;
            // Only texts with laid-out lines get the wrap checks. Their overlap entry is retTexto,
            // the space the text really uses, not its box.
            if (i.tipo() == TTipoElemento::Texto && !i.linhas.isEmpty()) {
                if (i.retTexto.width() > i.ret().width() + Tol)
                    problemas << QStringLiteral("passa da caixa (%1 > %2 mm): %3")
                                     .arg(i.retTexto.width(), 0, 'f', 1)
                                     .arg(i.ret().width(), 0, 'f', 1)
                                     .arg(nome);
                // The joined lines must rebuild the text; otherwise part of it was cut off.
                if (i.linhas.join(' ').simplified() != i.elemento.texto.simplified())
                    problemas << "cortado: " + nome;
                // Lines are never added to ocupados, so frames and rules crossing text are not
                // reported as overlaps.
                ocupados << qMakePair(i.retTexto, nome);
            } else if (i.tipo() == TTipoElemento::Marcacao || i.tipo() == TTipoElemento::Figura)
                ocupados << qMakePair(i.ret(), nome);
        }
        // Checks each unordered pair once. An overlap must reach Tol in both width and height, so
        // items that only touch at an edge pass.
        for (int a = 0; a < ocupados.size(); ++a)
            for (int b = a + 1; b < ocupados.size(); ++b) {
                const QRectF comum = ocupados.at(a).first.intersected(ocupados.at(b).first);
                if (comum.width() >= Tol && comum.height() >= Tol)
                    problemas << "encavalados: " + ocupados.at(a).second + " x " + ocupados.at(b).second;
            }
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join('\n')));

        if (layout != TLayout::Completa)
            return;
        // metades: a da direita é a da esquerda deslocada de 147,5 mm (o divisor fica no meio)
        const double meio = rel.margens.left() + 143.5;
        QStringList esquerda, direita;
        for (const TItemImpresso& i : paginas.first().itens) {
            // Summary items differ between copies by design; band backgrounds are skipped as well.
            if (i.banda == TTipoBanda::Sumario || i.fundoDeBanda)
                continue;
            if (i.tipo() == TTipoElemento::Linha && i.ret().width() == 0 && qAbs(i.ret().left() - meio) < Tol)
                continue; // o divisor
            if (i.tipo() == TTipoElemento::Linha && i.ret().width() > 200)
                continue; // a linha de baixo do detalhe atravessa a folha
            const bool naDireita = i.ret().left() > meio;
            const QRectF r = i.ret().translated(naDireita ? -147.5 : 0, 0);
            // The key combines type, text and rectangle rounded to 0.01 mm, so each half becomes a
            // multiset of keys.
            const QString chave = QStringLiteral("%1|%2|%3|%4|%5|%6")
                                      .arg(int(i.tipo()))
                                      .arg(i.elemento.texto)
                                      .arg(r.left(), 0, 'f', 2)
                                      .arg(r.top(), 0, 'f', 2)
                                      .arg(r.width(), 0, 'f', 2)
                                      .arg(r.height(), 0, 'f', 2);
            (naDireita ? direita : esquerda) << chave;
        }
        // Sorting lets the copies compare regardless of paint order.
        esquerda.sort();
        direita.sort();
        // Guards against two halves that are equal only because they are nearly empty.
        QVERIFY(esquerda.size() > 50);
        QCOMPARE(direita, esquerda);
    }

    // Pela tela: Ctrl+P na OS carregada imprime a compacta direto na térmica.
    void ctrlPNaOrdemDeServico()
    {
        Cenario c;
        c.tipo("TERMICA");
        CriarOS(c.amb, kOS);
        c.amb.modulo()->vp_usuario_conectado = "ADMIN";
        Tfrm_CadOrdemdeServico frm;
        frm.show();
        QApplication::setActiveWindow(&frm);
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        // Loads the OS into the active form; Ctrl+P then prints it straight away, without a
        // preview.
        QVERIFY(frm.CarregarOS(kOS));
        QTest::keyClick(&frm, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(c.destino.trabalhos().size(), 1);
        QVERIFY(!c.trabalho().visualizacao);
        QCOMPARE(c.trabalho().impressora, QStringLiteral("PDF_TERMICA"));
        QCOMPARE(c.trabalho().titulo, QStringLiteral("qrp_OS_Compacta"));
        QVERIFY(TextosDe(c.trabalho().itens(), TTipoBanda::Titulo).contains(QString::number(kOS)));
    }

    // Pela lista: "Imprimir comprovante de retorno" da linha atual, sem mudar a escolha da lista.
    void comprovanteDeRetornoPelaLista()
    {
        Cenario c;
        CriarOS(c.amb, kOS);
        CriarOS(c.amb, kOS + 1);
        // The value 7 is put on the module before the list opens; the last check shows that
        // printing the receipt leaves vNROS unchanged.
        c.amb.modulo()->vNROS = 7;
        Tfrm_ListaOrdensdeServico lista;
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        // Clearing both date fields and running the final-date Enter handler reloads the list
        // without a date limit, so both orders are listed.
        for (const char* nome : {"edt_DataInicial", "edt_DataFinal"})
            lista.findChild<QLineEdit*>(nome)->clear();
        lista.edt_DataFinalEnter();
        // Moves the current row to OS 32; the receipt must be for this row, not for vNROS.
        QVERIFY(lista.Qry_ListaOS()->localizar(QStringLiteral("NROS"), kOS + 1));
        QVERIFY(lista.RetornoHabilitado());
        lista.ImprimirRetornoClick();
        QCOMPARE(c.destino.trabalhos().size(), 1);
        QVERIFY(c.trabalho().visualizacao);
        QCOMPARE(c.trabalho().titulo, QStringLiteral("Retorno da Ordem de Serviço"));
        QVERIFY(TextosDe(c.trabalho().itens(), TTipoBanda::Titulo).contains(QString::number(kOS + 1)));
        QCOMPARE(c.amb.modulo()->vNROS, 7);
    }
};

REGISTRAR_TESTE(TesteImpressaoOS)
#include "tst_impressao_os.moc"
