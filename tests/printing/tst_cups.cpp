// Impressão real num CUPS (tools/servicos_teste/cups.sh): o cupom da venda e a OS compacta, pelo
// nome da fila do Impressora.ini, chegam na fila certa com o tamanho de papel de cada um.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <functional>

#include "core/u_ArquivoIni.h"
#include "core/u_ModuloDados.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_ListaImpressoras.h"
#include "support/ambiente_teste.h"
#include "support/suporte.h"

namespace {
QString Rodar(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(20000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// cups-pdf grava em ~/PDF/<título>-job_<n>.pdf, ou na pasta anônima quando não conhece o usuário.
QStringList PastasDoCupsPdf()
{
    return {QDir::homePath() + QStringLiteral("/PDF"), QStringLiteral("/var/spool/cups-pdf/ANONYMOUS")};
}

QSet<QString> PdfsGravados()
{
    QSet<QString> arquivos;
    for (const QString& pasta : PastasDoCupsPdf()) {
        const QDir dir(pasta);
        for (const QString& f : dir.entryList({"*.pdf"}, QDir::Files))
            arquivos << dir.filePath(f);
    }
    return arquivos;
}
} // namespace

class TesteCups : public QObject
{
    Q_OBJECT

private:
    // Roda 'imprimir' pelo destino real e confere o trabalho: saiu no cups-pdf, pela fila dada,
    // com a página do tamanho dado.
    void conferirTrabalho(const std::function<void()>& imprimir, const QString& fila, const QSizeF& papelMm)
    {
        const QSet<QString> antes = PdfsGravados();
        InstalarDestinoImpressao(nullptr);
        imprimir();

        QString novo;
        QElapsedTimer relogio;
        relogio.start();
        while (novo.isEmpty() && relogio.elapsed() < 30000) {
            QTest::qWait(300);
            for (const QString& f : PdfsGravados())
                if (!antes.contains(f) && QFileInfo(f).size() > 0)
                    novo = f;
        }
        QVERIFY2(!novo.isEmpty(), "o trabalho não saiu no cups-pdf");
        QTest::qWait(500); // o backend termina de escrever
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("job_(\\d+)\\.pdf$")).match(novo);
        QVERIFY(m.hasMatch());
        const QString concluidos = Rodar("lpstat", {"-W", "completed", "-o", fila}) + Rodar("lpstat", {"-o", fila});
        QVERIFY2(concluidos.contains(fila + '-' + m.captured(1) + ' '), qPrintable(concluidos));

        const QString info = Rodar("pdfinfo", {novo});
        QFile::remove(novo);
        const QRegularExpressionMatch t =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        QVERIFY2(t.hasMatch(), qPrintable(info));
        QVERIFY2(qAbs(t.captured(1).toDouble() - papelMm.width() / 25.4 * 72) < 2, qPrintable(info));
        QVERIFY2(qAbs(t.captured(2).toDouble() - papelMm.height() / 25.4 * 72) < 2, qPrintable(info));
    }

private slots:
    void init()
    {
        // pelo test.sh (OSV_INTEGRACAO=1) o CUPS tem de estar de pé: faltar é falha, não um teste pulado
        const bool exigido = qEnvironmentVariableIsSet("OSV_INTEGRACAO");
        const QStringList filas = QPrinterInfo::availablePrinterNames();
        if (!filas.contains(QStringLiteral("PDF_TERMICA")) || !filas.contains(QStringLiteral("PDF_A4"))) {
            if (exigido)
                QFAIL("CUPS sem as filas PDF_A4 e PDF_TERMICA: tools/servicos_teste/cups.sh não subiu o cupsd");
            QSKIP("CUPS sem as filas PDF_A4 e PDF_TERMICA (tools/servicos_teste/cups.sh não subiu o cupsd)");
        }
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
            if (exigido)
                QFAIL("sem pdfinfo (poppler-utils)");
            QSKIP("sem pdfinfo");
        }
    }

    void cupomNaFilaDaTermica()
    {
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        const int produto = amb.valor("SELECT FIRST 1 CDCONTROLE FROM ESTOQUE").toInt();
        amb.exec("INSERT INTO ITENS_VENDA (NRVENDA, CDPRODUTO, VALOR_PRODUTO, QTDE) VALUES (41, :P, 5, 1)",
                 {{"P", produto}});
        amb.exec("INSERT INTO VENDA (NRVENDA, DATA_VENDA, CLIENTE, FORMA_PAGAMENTO) "
                 "VALUES (41, '2026-03-05', 'JOSE', 'DINHEIRO')");
        TArquivoIni(ArquivoImpressoras()).gravar("IMPRESSORA_VENDAS", "NOME", "PDF_TERMICA");
        amb.modulo()->vp_Preview_Venda = QStringLiteral("NAO");

        conferirTrabalho([&amb] { amb.modulo()->ImprimeVenda(41); }, QStringLiteral("PDF_TERMICA"),
                         QSizeF(79.9, 196.3));
    }

    // OS compacta (TIPO TERMICA) pelo nome da fila de IMPRESSORA_OS_TERMICA, em 80 x 220 mm; a fila
    // da OS completa é outra, para que a escolha errada apareça.
    void osCompactaNaFilaDaTermica()
    {
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        const int cliente = amb.valor("SELECT FIRST 1 CDCONTROLE FROM CLIENTES").toInt();
        amb.exec("INSERT INTO ITENS_ORDEM_SERVICO (NROS, DEFEITO, SERVICO_EXECUTADO, VALOR, FUNCIONARIO) "
                 "VALUES (52, 'NÃO LIGA', 'TROCA DE BATERIA', 150, 'ADMIN')");
        amb.exec("INSERT INTO ORDEM_SERVICO (NROS, CDCLIENTE, DATAOS, STATUS, TPAPARELHO, MARCA, MODELO, IMEI, "
                 "SEM_CHIP, NAO_LIGA, CARREGADOR, SEM_TAMPA_BATERIA, CARTAO_MEMORIA, LENTE_RISCADA, LENTE_TRINCADA, "
                 "DISPLAY_TRINCADO, CARCACA_TRINCADA, CARCACA_RISCADA, FUNCIONARIO) VALUES (52, :C, '2026-03-05', "
                 "'Aberta', 'C', 'MOTOROLA', 'MOTO G9 PLAY', '351234567890123', 'S', 'S', 'N', 'N', 'N', 'N', 'N', "
                 "'N', 'N', 'N', 'ADMIN')",
                 {{"C", cliente}});
        TArquivoIni ini(ArquivoImpressoras());
        ini.gravar("TIPO_IMPRESSORA_OS", "TIPO", "TERMICA");
        ini.gravar("IMPRESSORA_OS_TERMICA", "NOME", "PDF_TERMICA");
        ini.gravar("IMPRESSORA_OS_PADRAO", "NOME", "PDF_A4");

        conferirTrabalho([&amb] { amb.modulo()->ImprimirOS(52); }, QStringLiteral("PDF_TERMICA"), QSizeF(80, 220));
        QVERIFY(amb.dialogos().mensagens().isEmpty());
    }
};

REGISTRAR_TESTE(TesteCups)
#include "tst_cups.moc"
