// A ordem de serviço no balcão: "Nova OS" e "Cancelar OS" não deixam nada da OS mostrada antes,
// a grade vazia já no desenho, o total de uma OS paga não desce abaixo do pago, e a entrada de um
// aparelho inteira só pelo teclado.
#include <QApplication>
#include <QHeaderView>

#include "core/u_ArquivoIni.h"
#include "mainwin/u_Principal.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_ListaImpressoras.h"
#include "serviceorders/cenario_os.h"

namespace {

// Uma OS gravada de tipo, marca e modelo dados, com uma linha de 200,00.
void gravarAparelho(Cenario& c, int nros, const QString& tipo, const QString& marca, const QString& modelo)
{
    auto* dm = c.amb.modulo();
    c.amb.exec("INSERT INTO CHECKLIST_ENTRADA_OS (NROS, ITEM) VALUES (:N, 'TELA')", {{"N", nros}});
    dm->GravarServicodaOS("DEFEITO", "SERVICO", 200, "ADMIN", nros);
    dm->GravarOS(nros, c.maria, "01/03/2024", "Finalizada", tipo, marca, modelo, "111222333", "RISCOS NA TAMPA", "S",
                 "N", "S", "N", "N", "N", "N", "N", "N", "N", 0, "N", "", "", "", "", "ADMIN", "9999", QByteArray());
}

QStringList colunasVisiveis(QTableView* grade)
{
    QStringList nomes;
    QHeaderView* cabecalho = grade->horizontalHeader();
    TDataset* linhas = ModuloDados->Qry_Servicos_OS;
    for (int v = 0; v < cabecalho->count(); ++v) {
        const int logica = cabecalho->logicalIndex(v);
        if (!grade->isColumnHidden(logica))
            nomes << linhas->record().fieldName(logica).toUpper();
    }
    return nomes;
}

// A tecla vai para quem tem o foco (ou para a janela ativa, sem foco em nenhum controle), como no
// teclado de verdade.
void tecla(Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY2(foco, "nenhuma janela ativa");
    QTest::keyClick(foco, k, mod);
}
void digitar(const QString& texto)
{
    QWidget* foco = QApplication::focusWidget();
    QVERIFY2(foco, "nenhum controle com o foco");
    QTest::keyClicks(foco, texto);
}
// Tab até o controle (ou o dono do editor interno, como numa lista editável); false se não chegou.
bool tabAte(const QString& nome, int maximo = 40)
{
    for (int i = 0; i < maximo; ++i) {
        QWidget* foco = QApplication::focusWidget();
        for (QWidget* w = foco; w && !w->isWindow(); w = w->parentWidget())
            if (w->objectName() == nome)
                return true;
        QTest::keyClick(foco, Qt::Key_Tab);
    }
    return false;
}
// Alt+letra aperta o botão (ou a opção) daquela letra sublinhada; o clique vem um instante depois.
void atalho(Qt::Key k)
{
    tecla(k, Qt::AltModifier);
    QTest::qWait(250);
}
QString nomeDoFoco()
{
    QWidget* foco = QApplication::focusWidget();
    return foco ? foco->objectName() : QString();
}

} // namespace

class TesteOSBalcao : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { FixarRelogio(QDateTime()); }

    // Tudo o que a limpeza apaga fica vazio, qualquer que seja a OS mostrada antes: o modelo de um
    // tablet (digitado, fora da lista) também.
    void limparDepoisDeUmaOSCarregada_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<bool>("cancelar");
        QTest::newRow("celular, Nova OS") << "C"
                                          << "SAMSUNG"
                                          << "GALAXY A10" << false;
        QTest::newRow("celular, Cancelar OS") << "C"
                                              << "SAMSUNG"
                                              << "GALAXY A10" << true;
        QTest::newRow("tablet digitado, Nova OS") << "T"
                                                  << "APPLE"
                                                  << "IPAD 9 GERACAO" << false;
        QTest::newRow("tablet digitado, Cancelar OS") << "T"
                                                      << "APPLE"
                                                      << "IPAD 9 GERACAO" << true;
        QTest::newRow("marca fora da lista, Nova OS") << "C"
                                                      << "MARCA NOVA"
                                                      << "MODELO X" << false;
    }
    void limparDepoisDeUmaOSCarregada()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, marca);
        QFETCH(QString, modelo);
        QFETCH(bool, cancelar);
        Cenario c;
        gravarAparelho(c, 7, tipo, marca, modelo);
        c.carregar(7);
        QCOMPARE(c.cb("cb_Modelo")->currentText(), modelo);
        if (cancelar) {
            c.clicar("btn_AlterarOS");
            c.clicar("btn_CancelarOS");
            QCOMPARE(c.cb("cb_Status")->currentText(), QString());
            QCOMPARE(c.cb("cb_Status")->count(), 0);
            QVERIFY(c.edt("edt_NROS")->text().isEmpty());
            QVERIFY(SemDigitos(TextoComMascara(c.edt("edt_DataOS"))));
        } else {
            c.clicar("btn_NovaOS");
        }
        for (const char* lista : {"cb_Marca", "cb_Modelo"}) {
            QVERIFY2(c.cb(lista)->currentText().isEmpty(), lista);
            QVERIFY2(c.cb(lista)->count() == 0, lista);
        }
        for (const char* campo : {"edt_IMEI", "edt_Senha", "edt_Observacao"})
            QVERIFY2(c.edt(campo)->text().isEmpty(), campo);
        QVERIFY(c.w<TCaixaPesquisa>("LCD_Cliente")->texto().isEmpty());
        QVERIFY(c.w<QLabel>("lbl_Telefone")->text().isEmpty());
        QVERIFY(c.w<QLabel>("lbl_ValorTotal")->text().isEmpty());
        QVERIFY(SemDigitos(TextoComMascara(c.edt("edt_RetirarAte"))));
        QVERIFY(!c.w<QRadioButton>("rb_Celular")->isChecked() && !c.w<QRadioButton>("rb_Tablet")->isChecked());
        for (QCheckBox* estado : c.w<QGroupBox>("gb_EstadoEquipamento")->findChildren<QCheckBox*>())
            QVERIFY2(!estado->isChecked(), qPrintable(estado->objectName()));
        QVERIFY(c.cb("cb_FormaPagamento")->currentText().isEmpty());
        QCOMPARE(c.edt("edt_ValorPago")->text(), QStringLiteral("0"));

        if (!cancelar) {
            // o tablet de agora não herda o modelo: gravado só com o que foi escolhido para ele
            c.clicar("rb_Tablet");
            QVERIFY(c.cb("cb_Modelo")->currentText().isEmpty());
            c.escolherCliente("ANA");
            c.digitar(c.cb("cb_Marca")->lineEdit(), "SAMSUNG");
            c.digitar(c.cb("cb_Modelo")->lineEdit(), "TAB S6");
            c.linha("NAO LIGA", "TROCA DA BATERIA", "90");
            c.amb.exec("INSERT INTO CHECKLIST_ENTRADA_OS (NROS, ITEM) VALUES (:N, 'TELA')", {{"N", c.numero()}});
            const int nova = c.numero();
            c.clicar("btn_SalvarOS");
            QCOMPARE(c.coluna(nova, "TPAPARELHO").toString() + "/" + c.coluna(nova, "MODELO").toString(),
                     QStringLiteral("T/TAB S6"));
            QCOMPARE(c.coluna(nova, "SENHA").toString(), QString());
        }
    }

    // A grade das linhas mostra as colunas do desenho (Defeito, Serviço, Valor, Funcionário, NROS),
    // também vazia e também quando a consulta já foi aberta antes, por outra abertura da tela.
    void colunasDaGradeDeServicos()
    {
        const QStringList desenho{"DEFEITO", "SERVICO_EXECUTADO", "VALOR", "FUNCIONARIO", "NROS"};
        Cenario c;
        c.osGravada(4, 120, "Aberta");
        c.carregar(4);
        QCOMPARE(colunasVisiveis(c.w<QTableView>("dbg_Servicos")), desenho);
        c.clicar("btn_NovaOS"); // fecha a consulta: a grade fica vazia
        QCOMPARE(c.linhasNaGrade(), 0);
        QCOMPARE(colunasVisiveis(c.w<QTableView>("dbg_Servicos")), desenho);
        c.frm->close();
        c.abrir(); // a segunda abertura encontra a consulta com as colunas
        QCOMPARE(c.linhasNaGrade(), 0);
        QCOMPARE(colunasVisiveis(c.w<QTableView>("dbg_Servicos")), desenho);
    }

    // Uma OS de 300,00 com 250,00 pagos: uma linha não baixa nem some abaixo do pago; no limite pode.
    void linhaDeOSPagaNaoBaixaDoPago_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<double>("totalDepois");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("abaixo do pago") << "mudar"
                                        << "50" << 300.0
                                        << "Atenção\nO total da Ordem de Serviço ficaria em 150,00, abaixo do que já "
                                           "foi pago (250,00). O valor da linha não foi alterado.";
        QTest::newRow("igual ao pago") << "mudar"
                                       << "150" << 250.0 << "";
        QTest::newRow("acima do total") << "mudar"
                                        << "220" << 320.0 << "";
        QTest::newRow("excluir a linha") << "excluir"
                                         << "" << 300.0
                                         << "Atenção\nO total da Ordem de Serviço ficaria em 100,00, abaixo do que "
                                            "já foi pago (250,00). A linha não foi excluída.";
    }
    void linhaDeOSPagaNaoBaixaDoPago()
    {
        QFETCH(QString, acao);
        QFETCH(QString, valor);
        QFETCH(double, totalDepois);
        QFETCH(QString, mensagem);
        Cenario c;
        c.osGravada(9, 200, "Finalizada"); // linha "DEFEITO" de 200,00
        c.amb.modulo()->GravarServicodaOS("BATERIA", "TROCA", 100, "ADMIN", 9);
        c.amb.exec("UPDATE ORDEM_SERVICO SET VALOR_PAGO = 250 WHERE NROS = 9");
        c.carregar(9);
        c.clicar("btn_AlterarOS");
        auto* grade = c.w<QTableView>("dbg_Servicos");
        c.amb.modulo()->Qry_Servicos_OS->localizar("DEFEITO", "DEFEITO");
        const QModelIndex linha = grade->model()->index(c.amb.modulo()->Qry_Servicos_OS->linhaAtual(),
                                                        c.amb.modulo()->Qry_Servicos_OS->colunaDe("DEFEITO"));
        grade->setCurrentIndex(linha);
        c.amb.dialogos().limpar();
        if (acao == QLatin1String("excluir")) {
            c.frm->ExcluirEsteServicoClick();
        } else {
            const QPoint ponto = grade->visualRect(linha).center();
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
            QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
            QCOMPARE(c.frm->modoServico(), 2);
            c.digitar(c.edt("edt_Valor"), valor);
            c.clicar("btn_Ok");
        }
        QCOMPARE(c.amb.modulo()->FOrdemServico(9).fVALOR_TOTAL, totalDepois);
        QCOMPARE(c.amb.dialogos().mensagens(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QCOMPARE(c.linhasNaGrade(), 2);
    }

    // Entrada de um aparelho sem o mouse: F3 na janela principal, Alt+N, cliente pelas primeiras
    // letras, Tab e Espaço em Celular, marca e modelo digitados nas listas, senha com Enter para o IMEI, estado com
    // Espaço, observação, uma linha com Enter no "Valor", Alt+S para salvar e Ctrl+P para imprimir.
    void entradaSoPeloTeclado()
    {
        Cenario c;
        c.frm.reset(); // a tela é a que o F3 abre
        TDestinoEmArquivos destino;
        destino.instaladas = {QStringLiteral("PDF_A4")};
        destino.padrao = QStringLiteral("PDF_A4");
        InstalarDestinoImpressao(&destino);
        TArquivoIni ini(ArquivoImpressoras());
        ini.gravar("TIPO_IMPRESSORA_OS", "TIPO", "PADRAO");
        ini.gravar("IMPRESSORA_OS_PADRAO", "NOME", "PDF_A4");
        Tfrm_Principal principal;
        principal.show();
        QApplication::setActiveWindow(&principal);
        QVERIFY(QTest::qWaitForWindowActive(&principal));

        int nros = 0;
        QStringList passos;
        c.amb.dialogos().aoAbrirJanela([&](QDialog* os) {
            QApplication::setActiveWindow(os);
            if (!QTest::qWaitForWindowActive(os))
                passos << "a OS não ficou ativa";
            auto conferir = [&](bool ok, const QString& passo) {
                if (!ok)
                    passos << passo + " (foco em " + nomeDoFoco() + ")";
            };
            atalho(Qt::Key_N);
            nros = os->findChild<QLineEdit*>("edt_NROS")->text().toInt();
            conferir(nros > 0 && tabAte("LCD_Cliente", 1), "Alt+N abre a OS nova no cliente");
            digitar("MAR");
            conferir(tabAte("cb_Status"), "Tab do cliente ao status");
            // Alt+C é também "Cancelar OS": o tipo se escolhe com Tab e Espaço
            conferir(tabAte("rb_Celular"), "Tab até Celular");
            tecla(Qt::Key_Space);
            conferir(os->findChild<QRadioButton*>("rb_Celular")->isChecked(), "Espaço escolhe Celular");
            conferir(tabAte("cb_Marca"), "Tab até a marca");
            digitar("SAMS");
            conferir(tabAte("cb_Modelo"), "Tab da marca ao modelo");
            conferir(os->findChild<QComboBox*>("cb_Modelo")->count() > 0, "a marca escolhida traz os modelos");
            digitar("GALAXY A10");
            conferir(tabAte("edt_Senha"), "Tab até a senha");
            digitar("2580");
            tecla(Qt::Key_Return);
            conferir(nomeDoFoco() == "edt_IMEI", "Enter na senha vai ao IMEI");
            digitar("356789012345678");
            conferir(tabAte("cb_SemChip"), "Tab até o estado do aparelho");
            tecla(Qt::Key_Space);
            conferir(tabAte("cb_DisplayTrincado"), "Tab até Display trincado");
            tecla(Qt::Key_Space);
            conferir(tabAte("edt_Observacao"), "Tab até a observação");
            digitar("SEM CAPA");
            conferir(tabAte("edt_Problema"), "Tab até o problema");
            digitar("TELA QUEBRADA");
            conferir(tabAte("edt_Servico"), "Tab até o serviço");
            digitar("TROCA DE TELA");
            conferir(tabAte("edt_Valor"), "Tab até o valor");
            digitar("350,00");
            tecla(Qt::Key_Return);
            conferir(nomeDoFoco() == "edt_Problema", "Enter no valor lança a linha e volta ao problema");
            atalho(Qt::Key_S);
            tecla(Qt::Key_P, Qt::ControlModifier);
            tecla(Qt::Key_Escape);
            return int(QDialog::Rejected);
        });
        c.amb.dialogos().limpar();
        tecla(Qt::Key_F3);
        InstalarDestinoImpressao(nullptr);
        QVERIFY2(passos.isEmpty(), qPrintable(passos.join("; ")));
        QVERIFY(nros > 0);

        const auto os = c.amb.modulo()->FOrdemServico(nros);
        QCOMPARE(os.fCDCLIENTE, c.maria);
        QCOMPARE(os.fTPAPARELHO + "/" + os.fMARCA + "/" + os.fMODELO, QStringLiteral("C/SAMSUNG/GALAXY A10"));
        QCOMPARE(os.fSENHA + "/" + os.fIMEI, QStringLiteral("2580/356789012345678"));
        QCOMPARE(os.fSEM_CHIP + os.fDISPLAY_TRINCADO + os.fNAO_LIGA, QStringLiteral("SSN"));
        QCOMPARE(os.fOBSERVACAO, QStringLiteral("SEM CAPA"));
        QCOMPARE(os.fVALOR_TOTAL, 350.0);
        const auto linhas = c.amb.registros("SELECT DEFEITO, SERVICO_EXECUTADO, VALOR FROM ITENS_ORDEM_SERVICO "
                                            "WHERE NROS = :N",
                                            {{"N", nros}});
        QCOMPARE(linhas.size(), 1);
        QCOMPARE(linhas[0].value(0).toString() + "/" + linhas[0].value(1).toString(),
                 QStringLiteral("TELA QUEBRADA/TROCA DE TELA"));
        QVERIFY(
            c.amb.dialogos().mensagens().contains(QStringLiteral("Ordem de Serviço #%1 Gerada com sucesso").arg(nros)));
        QCOMPARE(destino.trabalhos().size(), 1); // a OS impressa
        QCOMPARE(destino.trabalhos()[0].impressora, QStringLiteral("PDF_A4"));
    }
};

REGISTRAR_TESTE(TesteOSBalcao)
#include "tst_os_balcao.moc"
