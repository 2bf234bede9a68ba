// A tela da ordem de serviço dirigida como o usuário: entrada de um aparelho, linhas de serviço,
// busca, status, pagamento, devolução sem reparo e retorno.
#include "serviceorders/cenario_os.h"

class TesteFormOS : public QObject
{
    Q_OBJECT
private slots:
    // Each `Cenario` pins the clock and `registrarRetorno` moves it. Passing a null `QDateTime`
    // releases it so the next test starts unpinned.
    void cleanup() { FixarRelogio(QDateTime()); }

    void abertura()
    {
        Cenario c;
        // The title text is compared in full, including the Esc hint.
        QCOMPARE(c.frm->windowTitle(),
                 QStringLiteral("ORDEM DE SERVIÇO - [Pressione a tecla ESC para sair desta tela]"));
        QCOMPARE(c.w<QLabel>("lbl_Funcionario")->text(), QStringLiteral("ADMIN"));
        QVERIFY(c.w<QToolButton>("btn_NovaOS")->isEnabled());
        QVERIFY(c.w<QToolButton>("btn_BuscarOS")->isEnabled());
        for (const char* nome : {"btn_AlterarOS", "btn_CancelarOS", "btn_SalvarOS", "btn_ImprimirOS"})
            QVERIFY2(!c.w<QToolButton>(nome)->isEnabled(), nome);
        // Header and service entry panels start disabled until "Nova OS" or a search gives the
        // screen an OS to work on.
        QVERIFY(!c.w<QWidget>("pn_Cabecalho")->isEnabled());
        QVERIFY(!c.w<QWidget>("pn_EntradaServico")->isEnabled());
        // entradas de telas que ainda não estão no programa ficam desabilitadas
        QVERIFY(!c.frm->findChild<QAction*>("act_Imprimir")->isEnabled());
        // Buttons for screens the build may lack must follow `TelaDisponivel`. `WA_ForceDisabled`
        // is set only by an explicit disable, so a disabled parent panel cannot make these checks
        // pass by itself.
        QCOMPARE(c.w<QToolButton>("btn_GerenciarOS")->isEnabled(), TelaDisponivel("ListaOrdensServico"));
        QCOMPARE(!c.w<QPushButton>("btn_DesenharPIN")->testAttribute(Qt::WA_ForceDisabled),
                 TelaDisponivel("DesenharPIN"));
        QCOMPARE(!c.w<QToolButton>("btn_Servicos")->testAttribute(Qt::WA_ForceDisabled),
                 TelaDisponivel("Servicos.Escolher"));
        QCOMPARE(c.frm->findChild<QAction*>("act_GerarCheckList")->isEnabled(), TelaDisponivel("CheckListEntradaOS"));
        // The payment, return and refund areas are OS-specific and stay hidden while no OS is
        // loaded.
        for (const char* nome : {"gb_ValorDevolvido", "gb_Retorno", "gb_Pago", "pn_Pagamento", "pn_MotivoRetorno"})
            QVERIFY2(!c.mostrado(nome), nome);
        // The client query is expected to be open for the lifetime of the form.
        // `escDepoisDeLancarLinhas` checks that it is closed after Esc.
        QVERIFY(c.amb.modulo()->Qry_Clientes->ativo());
    }

    // Entrada completa: linhas antes da OS, total da base, cliente escolhido (não o primeiro da lista).
    void novaOSComDuasLinhas()
    {
        Cenario c;
        c.novaOSCompleta();
        // On an empty database the first number handed out is 1.
        QCOMPARE(c.numero(), 1);
        QCOMPARE(TextoComMascara(c.edt("edt_DataOS")), kHoje);
        QCOMPARE(c.edt("edt_HoraOS")->text(), QStringLiteral("10:42"));
        QCOMPARE(c.cb("cb_Status")->currentText(), QStringLiteral("Aberta"));
        // The status combo offers exactly five entries.
        QCOMPARE(c.cb("cb_Status")->count(), 5);
        QCOMPARE(c.w<QLabel>("lbl_Telefone")->text(), QStringLiteral("(21)98888-7777"));
        QVERIFY(c.w<QGroupBox>("gb_Cliente")->title().contains(QString::number(c.maria)));
        QCOMPARE(c.linhasNaGrade(), 2);
        // Service lines are written to the database as soon as "Ok" is clicked, while the OS row
        // itself does not exist yet.
        QCOMPARE(c.amb.valor("SELECT COUNT(*) FROM ITENS_ORDEM_SERVICO WHERE NROS = 1").toInt(), 2);
        QCOMPARE(c.amb.valor("SELECT COUNT(*) FROM ORDEM_SERVICO").toInt(), 0);
        QVERIFY(c.cb("cb_Modelo")->count() > 10); // modelos da marca escolhida

        c.amb.dialogos().limpar();
        c.clicar("btn_SalvarOS");
        QCOMPARE(c.amb.dialogos().mensagens(), QStringList{"Ordem de Serviço #1 Gerada com sucesso"});
        const auto os = c.amb.modulo()->FOrdemServico(1);
        QCOMPARE(os.fCDCLIENTE, c.maria);
        QCOMPARE(os.fDATAOS, kHoje);
        QCOMPARE(os.fSTATUS, QStringLiteral("Aberta"));
        QCOMPARE(os.fMARCA + "/" + os.fMODELO + "/" + os.fIMEI, QStringLiteral("SAMSUNG/GALAXY A10/356789012345678"));
        // Password and observation were typed in lower case and are stored upper case.
        QCOMPARE(os.fSENHA, QStringLiteral("ABC123"));
        QCOMPARE(os.fOBSERVACAO, QStringLiteral("CLIENTE COM PRESSA"));
        // The condition flags are joined in this fixed order. Only the 1st (SEM_CHIP) and 8th
        // (DISPLAY_TRINCADO) are 'S', matching the two boxes `novaOSCompleta` clicks.
        QCOMPARE(os.fSEM_CHIP + os.fNAO_LIGA + os.fCARREGADOR + os.fSEM_TAMPA_BATERIA + os.fCARTAO_MEMORIA +
                     os.fLENTE_RISCADA + os.fLENTE_TRINCADA + os.fDISPLAY_TRINCADO + os.fCARCACA_TRINCADA +
                     os.fCARCACA_RISCADA,
                 QStringLiteral("SNNNNNNSNN"));
        // 350 + 80.50 = 430.50, and the header total must equal the sum of the lines.
        QCOMPARE(os.fVALOR_TOTAL, 430.5);
        QCOMPARE(os.fFUNCIONARIO, QStringLiteral("ADMIN"));
        QVERIFY(c.coluna(1, "RETORNO").isNull());

        // recarregada: navegação, total da base, nada devido mostrado como pago
        QCOMPARE(c.frm->tag(), 2);
        QCOMPARE(c.w<QLabel>("lbl_ValorTotal")->text(), QStringLiteral("430,50"));
        // Nothing is paid yet, so the remaining amount equals the total.
        QCOMPARE(c.w<QLabel>("lbl_ValorFaltante")->text(), QStringLiteral("430,50"));
        // 13/06/2024 is 90 days after 15/03/2024: 16 days left in March, plus 30, 31 and 13.
        QCOMPARE(TextoComMascara(c.edt("edt_RetirarAte")), QStringLiteral("13/06/2024"));
        QVERIFY(!c.w<QWidget>("pn_Principal")->isEnabled());
        QVERIFY(c.w<QToolButton>("btn_AlterarOS")->isEnabled());
        QVERIFY(!c.w<QToolButton>("btn_SalvarOS")->isEnabled());
        QVERIFY(c.w<QToolButton>("btn_NovaOS")->isEnabled());
        QVERIFY(!c.mostrado("gb_Retorno")); // Aberta
        // No queued dialog answer may be left over, which shows the save asked nothing unexpected.
        QVERIFY(c.amb.dialogos().pendencias().isEmpty());
    }

    // Cada falha da conferência de uma OS nova para na sua mensagem e deixa tudo como estava.
    void conferenciaDaOSNova_data()
    {
        // `quebrar` names the single thing broken in an otherwise complete new OS. `mensagem` is
        // the only message expected, and it is empty for the row that is matched by substring
        // instead.
        QTest::addColumn<QString>("quebrar");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("data") << "data"
                              << "Voce deve informar uma data para Ordem de Serviço";
        QTest::newRow("cliente") << "cliente"
                                 << "Voce deve informar o Cliente da Ordem de Serviço";
        QTest::newRow("cliente digitado que não existe") << "clienteDigitado"
                                                         << "Voce deve informar o Cliente da Ordem de Serviço";
        QTest::newRow("tipo") << "tipo"
                              << "Voce deve informar o Tipo de Aparelho para Ordem de Serviço";
        QTest::newRow("status") << "status"
                                << "Voce deve informa o Status de Abertura da Ordem de Serviço";
        QTest::newRow("marca") << "marca"
                               << "Voce deve pelo menos uma Marca do aparelho na Ordem de Serviço";
        QTest::newRow("modelo") << "modelo"
                                << "Voce deve pelo menos um Modelo do aparelho na Ordem de Serviço";
        QTest::newRow("sem linhas") << "linhas"
                                    << "Você não incluiu nenhum serviço para a Ordem de Serviço!";
        // The check mark in that row is outside Windows-1252, so only the part of the message
        // naming the field is asserted.
        QTest::newRow("texto fora do WIN1252") << "win1252"
                                               << "";
    }
    void conferenciaDaOSNova()
    {
        QFETCH(QString, quebrar);
        QFETCH(QString, mensagem);
        Cenario c;
        c.novaOSCompleta();
        if (quebrar == "data") {
            c.edt("edt_DataOS")->clear();
        } else if (quebrar == "cliente") {
            c.w<TCaixaPesquisa>("LCD_Cliente")->limpar();
        } else if (quebrar == "clienteDigitado") {
            // Text typed over the search box that matches no client must count as no client at
            // all.
            c.digitar(c.w<TCaixaPesquisa>("LCD_Cliente")->editor(), "FULANO");
        } else if (quebrar == "tipo") {
            // An exclusive button group does not let its checked button be unchecked, so
            // exclusivity is dropped first to leave no device type selected.
            c.w<QRadioButton>("rb_Celular")->group()->setExclusive(false);
            c.w<QRadioButton>("rb_Celular")->setChecked(false);
        } else if (quebrar == "status") {
            c.cb("cb_Status")->setEditText(QString());
        } else if (quebrar == "marca") {
            c.cb("cb_Marca")->setEditText(QString());
        } else if (quebrar == "modelo") {
            c.cb("cb_Modelo")->setEditText(QString());
        } else if (quebrar == "linhas") {
            // The lines are deleted behind the form's back, so the form must look at the database
            // rather than at its own grid when it validates.
            c.amb.exec("DELETE FROM ITENS_ORDEM_SERVICO");
        } else if (quebrar == "win1252") {
            c.edt("edt_Observacao")->setText(QStringLiteral("TELA ✓ OK"));
        }
        c.amb.dialogos().limpar();
        c.clicar("btn_SalvarOS");
        const QStringList mensagens = c.amb.dialogos().mensagens();
        // Exactly one message proves that validation stops at the first failure and never reaches
        // the success message.
        QCOMPARE(mensagens.size(), 1);
        if (!mensagem.isEmpty())
            QCOMPARE(mensagens.first(), mensagem);
        else
            QVERIFY2(mensagens.first().contains("Observações da OS"), qPrintable(mensagens.first()));
        // No OS row may be written, and the form must still be in edit mode (tag 1) with
        // everything the user typed.
        QCOMPARE(c.amb.valor("SELECT COUNT(*) FROM ORDEM_SERVICO").toInt(), 0);
        // em edição, com o que foi digitado e as linhas
        QCOMPARE(c.frm->tag(), 1);
        QVERIFY(c.w<QToolButton>("btn_SalvarOS")->isEnabled());
        QVERIFY(c.w<QWidget>("pn_EntradaServico")->isEnabled());
        QCOMPARE(c.edt("edt_IMEI")->text(), QStringLiteral("356789012345678"));
        // In the "linhas" row the grid may still show the deleted lines, so its count is not
        // asserted there.
        if (quebrar != "linhas")
            QCOMPARE(c.linhasNaGrade(), 2);
    }

    // IMEI vazio só avisa; a OS é gravada.
    void semImeiSoAvisa()
    {
        Cenario c;
        c.novaOSCompleta();
        c.edt("edt_IMEI")->clear();
        c.amb.dialogos().limpar();
        c.clicar("btn_SalvarOS");
        // The IMEI warning comes first and the save still happens. The column is read back as an
        // empty string.
        QCOMPARE(c.amb.dialogos().mensagens(),
                 (QStringList{"ATENÇÃO você não registrou o IMEI", "Ordem de Serviço #1 Gerada com sucesso"}));
        QCOMPARE(c.coluna(1, "IMEI").toString(), QString());
    }

    // Sem checklist de entrada gerado, salvar lembra dele e grava assim mesmo.
    void lembreteDoChecklist()
    {
        if (!TelaDisponivel("CheckListEntradaOS"))
            QSKIP("checklist de entrada não está no programa");
        Cenario c;
        c.novaOSCompleta();
        // Removing the checklist row inserted by `novaOSCompleta` is what brings the reminder
        // back.
        c.amb.exec("DELETE FROM CHECKLIST_ENTRADA_OS");
        c.amb.dialogos().limpar();
        c.clicar("btn_SalvarOS");
        QCOMPARE(c.amb.dialogos().mensagens(),
                 (QStringList{"Providencie o CHECK LIST de entrada para essa Ordem de Serviço",
                              "Ordem de Serviço #1 Gerada com sucesso"}));
    }

    // Um erro do banco ao gravar (outra estação gravou o mesmo número) não fecha nem apaga nada.
    void erroAoGravarMantemTudo()
    {
        Cenario c;
        c.novaOSCompleta();
        // A row with number 1 already exists, so the form's insert of OS 1 collides and the
        // database error is shown with the "ERRO : " prefix.
        c.amb.exec("INSERT INTO ORDEM_SERVICO (NROS, DATAOS, STATUS) VALUES (1, CURRENT_DATE, 'Aberta')");
        c.amb.dialogos().limpar();
        c.clicar("btn_SalvarOS");
        QVERIFY2(c.amb.dialogos().ultimaMensagem().startsWith("ERRO : "),
                 qPrintable(c.amb.dialogos().ultimaMensagem()));
        QVERIFY(c.frm->isVisible());
        QCOMPARE(c.frm->tag(), 1);
        QVERIFY(c.w<QToolButton>("btn_SalvarOS")->isEnabled());
        QVERIFY(c.w<QWidget>("pn_Principal")->isEnabled());
        QCOMPARE(c.cb("cb_Modelo")->currentText(), QStringLiteral("GALAXY A10"));
        // The two lines already entered must survive the failed save.
        QCOMPARE(c.amb.valor("SELECT COUNT(*) FROM ITENS_ORDEM_SERVICO WHERE NROS = 1").toInt(), 2);
    }

    // Esc com linhas lançadas: as linhas saem, nenhuma OS fica, e o número volta na próxima "Nova OS".
    void escDepoisDeLancarLinhas()
    {
        Cenario c;
        // OS 1 already exists, so the new OS gets number 2.
        c.osGravada(1, 50, "Aberta");
        c.novaOSCompleta();
        QCOMPARE(c.numero(), 2);
        // Esc closes the form. Its unsaved lines for OS 2 are deleted, while the stored OS 1 keeps
        // its line.
        QTest::keyClick(c.frm.get(), Qt::Key_Escape);
        QVERIFY(!c.frm->isVisible());
        QCOMPARE(c.amb.valor("SELECT COUNT(*) FROM ITENS_ORDEM_SERVICO WHERE NROS = 2").toInt(), 0);
        QCOMPARE(c.amb.valor("SELECT COUNT(*) FROM ITENS_ORDEM_SERVICO WHERE NROS = 1").toInt(), 1);
        QCOMPARE(c.amb.valor("SELECT COUNT(*) FROM ORDEM_SERVICO").toInt(), 1);
        QVERIFY(!c.amb.modulo()->Qry_Clientes->ativo());
        // A new form over the same database hands out 2 again, because nothing for OS 2 was kept.
        c.abrir();
        c.clicar("btn_NovaOS");
        QCOMPARE(c.numero(), 2);
    }

    // "Cancelar OS": campos limpos, nada a salvar.
    void cancelarOS()
    {
        Cenario c;
        c.novaOSCompleta();
        c.clicar("btn_CancelarOS");
        // An empty number field reads as 0 through `numero`.
        QVERIFY(c.edt("edt_NROS")->text().isEmpty());
        QVERIFY(c.cb("cb_Marca")->currentText().isEmpty());
        QCOMPARE(c.linhasNaGrade(), 0);
        QVERIFY(!c.w<QToolButton>("btn_SalvarOS")->isEnabled());
        QVERIFY(!c.w<QToolButton>("btn_CancelarOS")->isEnabled());
        QVERIFY(c.w<QToolButton>("btn_NovaOS")->isEnabled());
    }

    void buscas_data()
    {
        // `botao` chooses the path: the search button with its prompt, F3 with the same prompt, or
        // the "last OS" image. `carregada` is the OS expected in `edt_NROS` afterwards.
        QTest::addColumn<QString>("botao"); // "buscar", "f3", "ultima"
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("carregada"); // 0: nenhuma
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("buscar 0") << "buscar"
                                  << "0" << 0 << "Este número de Ordem de serviço não existe";
        // An empty `digitado` cancels the prompt instead of answering it, and that gets the same
        // message as a missing number.
        QTest::newRow("buscar cancelado") << "buscar"
                                          << "" << 0 << "Este número de Ordem de serviço não existe";
        QTest::newRow("buscar 7") << "buscar"
                                  << "7" << 7 << "";
        QTest::newRow("buscar inexistente") << "buscar"
                                            << "99" << 0 << "Este número de Ordem de serviço não existe";
        QTest::newRow("buscar texto") << "buscar"
                                      << "12a" << 0
                                      << "Atenção\n\"12a\" não é um número de Ordem de "
                                         "Serviço. Digite só o número.";
        // F3 with 0 is expected to load nothing and stay silent, unlike the button, which reports
        // 0 as not existing.
        QTest::newRow("F3 0") << "f3"
                              << "0" << 0 << "";
        // The spaces around the 3 must be tolerated.
        QTest::newRow("F3 3") << "f3"
                              << " 3 " << 3 << "";
        QTest::newRow("F3 texto") << "f3"
                                  << "três" << 0
                                  << "Atenção\n\"três\" não é um número de Ordem de Serviço. "
                                     "Digite só o número.";
        QTest::newRow("última") << "ultima"
                                << "" << 7 << "";
    }
    void buscas()
    {
        QFETCH(QString, botao);
        QFETCH(QString, digitado);
        QFETCH(int, carregada);
        QFETCH(QString, mensagem);
        Cenario c;
        // OS 3 and OS 7 both belong to MARIA, each with one service line. The "última" row expects
        // 7, the later of the two.
        c.osGravada(3, 10, "Aberta");
        c.osGravada(7, 20, "Em andamento");
        c.amb.dialogos().limpar();
        if (botao == "buscar") {
            if (digitado.isEmpty())
                c.amb.dialogos().cancelarEntrada();
            else
                c.amb.dialogos().digitar(digitado);
            c.clicar("btn_BuscarOS");
        } else if (botao == "f3") {
            c.amb.dialogos().digitar(digitado);
            QTest::keyClick(c.frm.get(), Qt::Key_F3);
        } else {
            c.clicar("IMG_UltimaOS");
        }
        // At most one message is expected, and none when the row's message is empty.
        QCOMPARE(c.amb.dialogos().mensagens(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QCOMPARE(c.numero(), carregada);
        if (carregada) {
            QCOMPARE(c.frm->tag(), 2);
            // Loading an OS also sets the module's current client, which later screens read.
            QCOMPARE(c.w<TCaixaPesquisa>("LCD_Cliente")->texto(), QStringLiteral("MARIA SILVA"));
            QCOMPARE(c.amb.modulo()->vCDCONTROLE_CLIENTE, c.maria);
            QCOMPARE(c.linhasNaGrade(), 1);
        }
        QVERIFY(c.amb.dialogos().pendencias().isEmpty());
    }

    // A senha do aparelho vem com a OS e a figura do padrão volta intacta numa alteração.
    void alteracaoMantemSenhaEFigura()
    {
        Cenario c;
        // A 150×156 white image with one blue pixel, encoded as BMP bytes. The pixel shows whether
        // the stored figure is written back unchanged when only the IMEI is edited.
        QImage padrao(150, 156, QImage::Format_RGB32);
        padrao.fill(Qt::white);
        padrao.setPixel(75, 76, qRgb(0, 0, 255));
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        padrao.save(&buffer, "BMP");
        c.osGravada(4, 100, "Em andamento", "1234", bmp);
        c.carregar(4);
        QCOMPARE(c.edt("edt_Senha")->text(), QStringLiteral("1234"));
        // `figuraPIN` must hold the decoded image at its original size.
        QCOMPARE(c.frm->figuraPIN().size(), QSize(150, 156));
        c.clicar("btn_AlterarOS");
        c.digitar(c.edt("edt_IMEI"), "999");
        c.clicar("btn_SalvarOS");
        QCOMPARE(c.amb.dialogos().ultimaMensagem(), QStringLiteral("Ordem de Serviço #4 ALTERADA com sucesso"));
        // The password and the figure are left untouched by the form, while the IMEI edit is
        // saved.
        QCOMPARE(c.coluna(4, "SENHA").toString(), QStringLiteral("1234"));
        QCOMPARE(c.coluna(4, "IMEI").toString(), QStringLiteral("999"));
        const QImage gravada = QImage::fromData(c.coluna(4, "SIMBOLO_ACESSO").toByteArray(), "BMP");
        QCOMPARE(gravada.pixel(75, 76), qRgb(0, 0, 255));
    }

    // Finalizada de 150,00 que passa a Retirado: sem "PAGO ?", sem forma, e com PIX.
    void finalizadaParaRetirado_data()
    {
        QTest::addColumn<bool>("pagar");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<double>("valorPago");
        QTest::addColumn<QString>("formaGravada");
        // Without ticking "PAGO" the change to Retirado is saved with no payment. Ticking it
        // without a payment method blocks the save. Ticking it with PIX records the full 150.
        QTest::newRow("sem PAGO") << false << ""
                                  << "Ordem de Serviço #9 ALTERADA com sucesso" << 0.0 << "";
        QTest::newRow("PAGO sem forma") << true << ""
                                        << "Necessário informar os dados do recebimento!" << 0.0 << "";
        QTest::newRow("PAGO com PIX") << true << "PIX"
                                      << "Ordem de Serviço #9 ALTERADA com sucesso" << 150.0 << "PIX";
    }
    void finalizadaParaRetirado()
    {
        QFETCH(bool, pagar);
        QFETCH(QString, forma);
        QFETCH(QString, mensagem);
        QFETCH(double, valorPago);
        QFETCH(QString, formaGravada);
        Cenario c;
        c.osGravada(9, 150, "Finalizada");
        c.carregar(9);
        QVERIFY(!c.caixa("cb_Retorno")->isChecked());
        c.clicar("btn_AlterarOS");
        // Switching to Retirado is expected to fill the pickup date, the payment date and, as the
        // amount paid, the whole 150 total.
        c.cb("cb_Status")->setCurrentText("Retirado");
        QCOMPARE(TextoComMascara(c.edt("edt_Retirado")), kHoje);
        QCOMPARE(TextoComMascara(c.edt("edt_DataPagto")), kHoje);
        QCOMPARE(c.edt("edt_ValorPago")->text(), QStringLiteral("150"));
        QVERIFY(c.mostrado("gb_Pago"));
        QVERIFY(!c.caixa("cb_Pago")->isChecked());
        if (pagar) {
            c.clicar("cb_Pago");
            QVERIFY(c.mostrado("pn_Pagamento"));
            c.cb("cb_FormaPagamento")->setCurrentText(forma);
        }
        c.amb.dialogos().limpar();
        c.clicar("btn_SalvarOS");
        QCOMPARE(c.amb.dialogos().mensagens(), QStringList{mensagem});
        // Only the success message contains "ALTERADA". Otherwise the status, the paid amount and
        // the method must all stay as stored.
        const bool gravou = mensagem.contains("ALTERADA");
        QCOMPARE(c.coluna(9, "STATUS").toString(), gravou ? QStringLiteral("Retirado") : QStringLiteral("Finalizada"));
        QCOMPARE(c.amb.modulo()->ValorJaPago(9), valorPago);
        QCOMPARE(c.coluna(9, "FORMA_PAGAMENTO").toString(), formaGravada);
        if (!gravou) {
            QVERIFY(c.w<QToolButton>("btn_SalvarOS")->isEnabled());
            return;
        }
        QCOMPARE(c.amb.modulo()->FOrdemServico(9).fDATA_RETIRADA, kHoje);
        QCOMPARE(c.amb.modulo()->FOrdemServico(9).fDATA_PAGTO, valorPago > 0 ? kHoje : QString());
        // The remaining-amount label stays shown only while nothing has been paid.
        QCOMPARE(c.mostrado("lbl_ValorFaltante"), valorPago == 0);
    }

    // Dois pagamentos de 50 numa OS de 150; o segundo depois de desmarcar o retorno.
    void pagamentosParciais()
    {
        Cenario c;
        c.osGravada(5, 150, "Finalizada");
        c.carregar(5);
        c.clicar("btn_AlterarOS");
        c.cb("cb_Status")->setCurrentText("Retirado");
        c.clicar("cb_Pago");
        c.cb("cb_FormaPagamento")->setCurrentText("DINHEIRO");
        c.digitar(c.edt("edt_ValorPago"), "50");
        c.clicar("btn_SalvarOS");
        // 150 − 50 leaves 100,00 still due.
        QCOMPARE(c.amb.modulo()->ValorJaPago(5), 50.0);
        QCOMPARE(c.w<QLabel>("lbl_ValorFaltante")->text(), QStringLiteral("100,00"));

        // carregada como Retirado: retorno marcado; desmarca e paga mais 50
        QVERIFY(c.mostrado("gb_Retorno"));
        QVERIFY(c.caixa("cb_Retorno")->isChecked());
        QVERIFY(c.mostrado("gb_Pago"));
        c.clicar("btn_AlterarOS");
        c.clicar("cb_Retorno");
        c.clicar("cb_Pago");
        c.cb("cb_FormaPagamento")->setCurrentText("PIX");
        c.digitar(c.edt("edt_ValorPago"), "50");
        c.amb.dialogos().limpar();
        c.clicar("btn_SalvarOS");
        QCOMPARE(c.amb.dialogos().mensagens(), QStringList{"Ordem de Serviço #5 ALTERADA com sucesso"});
        // 50 + 50 = 100 paid, so 50,00 remains. Unticking the return writes an empty RETORNO and
        // leaves DATA_RETORNO null.
        QCOMPARE(c.amb.modulo()->ValorJaPago(5), 100.0);
        QCOMPARE(c.coluna(5, "RETORNO").toString(), QString());
        QVERIFY(c.coluna(5, "DATA_RETORNO").isNull());
        QCOMPARE(c.w<QLabel>("lbl_ValorFaltante")->text(), QStringLiteral("50,00"));

        // pagar além do que falta é recusado e nada muda
        c.clicar("btn_AlterarOS");
        c.clicar("cb_Retorno");
        c.clicar("cb_Pago");
        c.cb("cb_FormaPagamento")->setCurrentText("PIX");
        // 60 is more than the 50 still due, so the save is refused with a single message and the
        // paid amount stays at 100.
        c.digitar(c.edt("edt_ValorPago"), "60");
        c.amb.dialogos().limpar();
        c.clicar("btn_SalvarOS");
        QCOMPARE(c.amb.dialogos().mensagens().size(), 1);
        QVERIFY2(c.amb.dialogos().ultimaMensagem().contains("passa do valor total"),
                 qPrintable(c.amb.dialogos().ultimaMensagem()));
        QCOMPARE(c.amb.modulo()->ValorJaPago(5), 100.0);
        QVERIFY(c.w<QToolButton>("btn_SalvarOS")->isEnabled());
    }

    // SEM REPARO numa OS de 1.234,50.
    void semReparo()
    {
        Cenario c;
        c.osGravada(6, 1234.5, "Em andamento");
        c.carregar(6);
        c.clicar("btn_AlterarOS");
        c.cb("cb_Status")->setCurrentText("SEM REPARO");
        // Choosing SEM REPARO copies the total into the refund field. Before saving, 1234.5 is
        // shown unformatted as "1234,5".
        QCOMPARE(c.edt("edt_ValorDevolvido")->text(), QStringLiteral("1234,5"));
        QCOMPARE(TextoComMascara(c.edt("edt_Devolucao")), kHoje);
        QVERIFY(c.mostrado("gb_ValorDevolvido"));
        QVERIFY(c.w<QLabel>("lbl_ValorTotal")->font().strikeOut());
        c.clicar("btn_SalvarOS");
        QCOMPARE(c.coluna(6, "VALOR_DEVOLVIDO").toDouble(), 1234.5);
        QCOMPARE(c.amb.modulo()->FOrdemServico(6).fDATA_DEVOLUCAO, kHoje);
        // The return time is stored as "HH:mm", five characters.
        QCOMPARE(c.amb.modulo()->FOrdemServico(6).fHORADEVOLUCAO.size(), 5);
        // recarregada
        QCOMPARE(c.edt("edt_ValorDevolvido")->text(), QStringLiteral("1234,50"));
        QLabel* total = c.w<QLabel>("lbl_ValorTotal");
        // After reloading, values are formatted with two decimals and a thousands dot. The
        // struck-out, bold, red total marks an OS returned unrepaired.
        QCOMPARE(total->text(), QStringLiteral("1.234,50"));
        QVERIFY(total->font().strikeOut());
        QVERIFY(total->font().bold());
        QCOMPARE(total->palette().color(QPalette::WindowText), QColor(Qt::red));

        // outro status volta o total ao preto
        c.clicar("btn_AlterarOS");
        // Any other status must undo the strike-out, set the colour back to black and hide the
        // refund group.
        c.cb("cb_Status")->setCurrentText("Em andamento");
        QVERIFY(!total->font().strikeOut());
        QCOMPARE(total->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(!c.mostrado("gb_ValorDevolvido"));
    }

    // O quadro "Retorno" ao carregar, e o que a alteração sem mexer em nada grava.
    void retornoAoCarregar_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<bool>("mostrado");
        QTest::addColumn<bool>("marcado");
        QTest::addColumn<QString>("retornoGravado");
        // Each row gives the stored status and RETORNO, what the return group should show on load,
        // and what RETORNO a save with no edits should write. A plain Retirado is expected to come
        // back ticked and be saved as 'S'.
        QTest::newRow("Retirado: registra retorno") << "Retirado"
                                                    << "" << true << true << "S";
        QTest::newRow("Aberta: escondido") << "Aberta"
                                           << "" << false << false << "";
        QTest::newRow("Finalizada sem retorno") << "Finalizada"
                                                << "" << true << false << "";
        QTest::newRow("Finalizada com retorno") << "Finalizada"
                                                << "S" << true << true << "S";
        // Lowercase "retirado" shows the group but does not tick it and does not show the payment
        // group, so those checks match the exact text "Retirado".
        QTest::newRow("retirado minúsculo") << "retirado"
                                            << "" << true << false << "";
    }
    void retornoAoCarregar()
    {
        QFETCH(QString, status);
        QFETCH(QString, retorno);
        QFETCH(bool, mostrado);
        QFETCH(bool, marcado);
        QFETCH(QString, retornoGravado);
        Cenario c;
        c.osGravada(8, 75, status);
        if (!retorno.isEmpty())
            c.amb.exec("UPDATE ORDEM_SERVICO SET RETORNO = 'S' WHERE NROS = 8");
        c.carregar(8);
        QCOMPARE(c.mostrado("gb_Retorno"), mostrado);
        QCOMPARE(c.caixa("cb_Retorno")->isChecked(), marcado);
        QCOMPARE(c.mostrado("pn_MotivoRetorno"), marcado);
        QCOMPARE(c.mostrado("gb_Pago"), status == "Retirado");
        // The return date stays blank on load in every row. Only the mask separators show.
        QVERIFY(TextoComMascara(c.edt("edt_DataRetorno")) == QStringLiteral("  /  /    "));
        c.clicar("btn_AlterarOS");
        c.clicar("btn_SalvarOS");
        QCOMPARE(c.amb.dialogos().ultimaMensagem(), QStringLiteral("Ordem de Serviço #8 ALTERADA com sucesso"));
        QCOMPARE(c.coluna(8, "RETORNO").toString(), retornoGravado);
        // RETORNO is written as an empty string, never NULL, when no return is recorded.
        QVERIFY(!c.coluna(8, "RETORNO").isNull());
        QCOMPARE(c.coluna(8, "STATUS").toString(), status);
    }

    // Marcar o retorno põe a data de hoje; o retorno gravado volta marcado com a data gravada.
    void registrarRetorno()
    {
        Cenario c;
        c.osGravada(2, 90, "Finalizada");
        c.carregar(2);
        c.clicar("btn_AlterarOS");
        c.clicar("cb_Retorno");
        QVERIFY(c.edt("edt_DataRetorno")->isEnabled());
        // Ticking the return box enables its date and fills in today's date.
        QCOMPARE(TextoComMascara(c.edt("edt_DataRetorno")), kHoje);
        QVERIFY(c.mostrado("pn_MotivoRetorno"));
        c.digitar(c.edt("edt_MotivoRetorno"), "voltou a desligar");
        c.clicar("btn_SalvarOS");
        QCOMPARE(c.coluna(2, "RETORNO").toString(), QStringLiteral("S"));
        QCOMPARE(c.coluna(2, "MOTIVO_RETORNO").toString(), QStringLiteral("VOLTOU A DESLIGAR"));

        // Moving the clock to 2 April shows that the reloaded date is the stored 15/03/2024, not
        // today's date.
        FixarRelogio(QDateTime(QDate(2024, 4, 2), QTime(8, 0)));
        c.carregar(2);
        QVERIFY(c.caixa("cb_Retorno")->isChecked());
        QCOMPARE(TextoComMascara(c.edt("edt_DataRetorno")), kHoje);
        QCOMPARE(c.edt("edt_MotivoRetorno")->text(), QStringLiteral("VOLTOU A DESLIGAR"));

        // desmarcado antes de salvar: nem retorno nem data de retorno
        c.osGravada(3, 90, "Finalizada");
        c.carregar(3);
        c.clicar("btn_AlterarOS");
        c.clicar("cb_Retorno");
        // Ticking and then unticking before saving must disable the date again and store neither a
        // return flag nor a return date.
        c.clicar("cb_Retorno");
        QVERIFY(!c.edt("edt_DataRetorno")->isEnabled());
        c.clicar("btn_SalvarOS");
        QVERIFY(c.coluna(3, "DATA_RETORNO").isNull());
        QCOMPARE(c.coluna(3, "RETORNO").toString(), QString());
    }

    // Data impossível ou valor ilegível na alteração: "ERRO : ", a tela continua em edição, nada gravado.
    void erroNaAlteracao_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        // 31/02/2024 fits the mask but is not a real date. "doze" is not a number. Either one must
        // stop the change with one "ERRO : " message.
        QTest::newRow("data impossível") << "edt_Finalizado"
                                         << "31/02/2024";
        QTest::newRow("valor devolvido ilegível") << "edt_ValorDevolvido"
                                                  << "doze";
    }
    void erroNaAlteracao()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        Cenario c;
        c.osGravada(4, 60, "Em andamento");
        c.carregar(4);
        c.clicar("btn_AlterarOS");
        // The status is changed first so the test can show that nothing, not even the status, was
        // stored when the save failed.
        c.cb("cb_Status")->setCurrentText("Aberta");
        QLineEdit* edt = c.edt(qPrintable(campo));
        // Dates go through `digitarData` because the masked field needs the digits without
        // slashes.
        if (texto.contains('/'))
            c.digitarData(qPrintable(campo), texto);
        else
            c.digitar(edt, texto);
        c.amb.dialogos().limpar();
        c.clicar("btn_SalvarOS");
        QCOMPARE(c.amb.dialogos().mensagens().size(), 1);
        QVERIFY2(c.amb.dialogos().ultimaMensagem().startsWith("ERRO : "),
                 qPrintable(c.amb.dialogos().ultimaMensagem()));
        QCOMPARE(c.coluna(4, "STATUS").toString(), QStringLiteral("Em andamento"));
        QVERIFY(c.w<QToolButton>("btn_SalvarOS")->isEnabled());
        QVERIFY(c.frm->isVisible());
        QCOMPARE(c.cb("cb_Status")->currentText(), QStringLiteral("Aberta"));
        QCOMPARE(c.linhasNaGrade(), 1);
    }

    // "A data informada está inválida!" ao sair da data do pagamento.
    void dataDoPagamentoInvalida()
    {
        Cenario c;
        c.osGravada(4, 60, "Finalizada");
        c.carregar(4);
        c.clicar("btn_AlterarOS");
        c.cb("cb_Status")->setCurrentText("Retirado");
        c.clicar("cb_Pago");
        // Day 32 and month 13 both fit the mask. The check happens when the field loses focus.
        c.digitarData("edt_DataPagto", "32/13/2024");
        c.amb.dialogos().limpar();
        c.edt("edt_ValorPago")->setFocus();
        // Moving focus away triggers the check, and the form is expected to put the focus back on
        // the payment date. `QTRY_VERIFY` waits for that to happen.
        QTRY_VERIFY(c.edt("edt_DataPagto")->hasFocus());
        QCOMPARE(c.amb.dialogos().mensagens(), QStringList{"A data informada está inválida!"});
    }

    // Duplo clique e "Ok": numa OS gravada muda o valor da linha; numa OS nova inclui outra linha.
    void mudarValorDaLinha_data()
    {
        QTest::addColumn<bool>("existente");
        QTest::newRow("OS gravada") << true;
        QTest::newRow("OS nova") << false;
    }
    void mudarValorDaLinha()
    {
        QFETCH(bool, existente);
        Cenario c;
        int nros = 0;
        if (existente) {
            c.osGravada(3, 100, "Em andamento");
            // The stored OS ends up with two lines, 100 from `osGravada` and 40 here, for a total
            // of 140.
            c.amb.modulo()->GravarServicodaOS("BATERIA", "TROCA", 40, "ADMIN", 3);
            c.carregar(3);
            c.clicar("btn_AlterarOS");
            nros = 3;
        } else {
            c.novaOSCompleta();
            nros = c.numero();
        }
        auto* grade = c.w<QTableView>("dbg_Servicos");
        QCOMPARE(grade->model()->rowCount(), 2);
        const QModelIndex primeira = grade->model()->index(0, 1);
        grade->setCurrentIndex(primeira);
        const QPoint ponto = grade->visualRect(primeira).center();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
        // The single click selects the cell and the double click opens the line for editing, which
        // is expected to put the service entry in mode 2.
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
        QCOMPARE(c.frm->modoServico(), 2);
        QVERIFY(!c.edt("edt_Problema")->text().isEmpty());
        // The key and value of the line being edited are read from the module's query before the
        // change, because the test cannot tell whether it is the 100 or the 40 line.
        const int linha = c.amb.modulo()->Qry_Servicos_OS->campo("CDCONTROLE").toInt();
        const double antes = c.amb.modulo()->Qry_Servicos_OS->campo("VALOR").toDouble();
        c.digitar(c.edt("edt_Valor"), "70,25");
        c.clicar("btn_Ok");
        const int linhas =
            c.amb.valor("SELECT COUNT(*) FROM ITENS_ORDEM_SERVICO WHERE NROS = :N", {{"N", nros}}).toInt();
        if (existente) {
            QCOMPARE(linhas, 2);
            QCOMPARE(
                c.amb.valor("SELECT VALOR FROM ITENS_ORDEM_SERVICO WHERE CDCONTROLE = :C", {{"C", linha}}).toDouble(),
                70.25);
            // The edited line's value is replaced and the others stay. If the 100 line was edited,
            // 140 − 100 + 70,25 = 110,25.
            const double total = 140 - antes + 70.25;
            QCOMPARE(c.amb.modulo()->FOrdemServico(3).fVALOR_TOTAL, total);
            QCOMPARE(c.w<QLabel>("lbl_ValorTotal")->text(), FormatarValor(total));
            QCOMPARE(c.frm->modoServico(), 1);
        } else {
            // An OS that is not saved yet has no edit mode for lines, so "Ok" adds a third line
            // instead.
            QCOMPARE(linhas, 3);
        }
        QVERIFY(c.edt("edt_Valor")->text().isEmpty());
        QCOMPARE(c.linhasNaGrade(), linhas);

        // "Excluir este serviço" tira a linha atual sem perguntar
        grade->setCurrentIndex(grade->model()->index(0, 1));
        // The handler is called directly. No dialog answer is queued, and `pendencias` must stay
        // empty, which shows that no question was asked.
        c.frm->ExcluirEsteServicoClick();
        QCOMPARE(c.linhasNaGrade(), linhas - 1);
        QVERIFY(c.amb.dialogos().pendencias().isEmpty());
    }

    void linhaSemDadosOuValorIlegivel_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("servico");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem serviço") << "10"
                                     << ""
                                     << "Você deve registrar o Defeito, Serviço realizado e valor para registrar !";
        QTest::newRow("valor com letras") << "10x"
                                          << "LIMPEZA"
                                          << "Atenção\nO valor \"10x\" não é um número válido.";
        // Only a comma is accepted as the decimal separator, so "10.5" is rejected like any other
        // unreadable text.
        QTest::newRow("ponto decimal") << "10.5"
                                       << "LIMPEZA"
                                       << "Atenção\nO valor \"10.5\" não é um número válido.";
    }
    void linhaSemDadosOuValorIlegivel()
    {
        QFETCH(QString, valor);
        QFETCH(QString, servico);
        QFETCH(QString, mensagem);
        Cenario c;
        c.clicar("btn_NovaOS");
        c.amb.dialogos().limpar();
        c.linha("OXIDADO", servico, valor);
        QCOMPARE(c.amb.dialogos().mensagens(), QStringList{mensagem});
        // A rejected line writes nothing, and the value field keeps what was typed so it can be
        // corrected.
        QCOMPARE(c.amb.valor("SELECT COUNT(*) FROM ITENS_ORDEM_SERVICO").toInt(), 0);
        QCOMPARE(c.edt("edt_Valor")->text(), valor);
    }

    // Marca escolhida: celular refaz os modelos, tablet não.
    void modelosPorMarca()
    {
        Cenario c;
        c.clicar("btn_NovaOS");
        c.clicar("rb_Tablet");
        QComboBox* marca = c.cb("cb_Marca");
        QVERIFY(marca->count() > 0);
        QVERIFY(marca->findText("APPLE") >= 0);
        // A model added by hand must survive choosing a tablet brand. The count of 1 shows the
        // model list was not rebuilt.
        c.cb("cb_Modelo")->addItem("MODELO DIGITADO");
        const int apple = marca->findText("APPLE");
        marca->setCurrentIndex(apple);
        emit marca->activated(apple);
        QCOMPARE(c.cb("cb_Modelo")->count(), 1);
        // Going back to phones must bring back the phone brands, SAMSUNG among them.
        c.clicar("rb_Celular");
        QVERIFY(marca->findText("SAMSUNG") >= 0);
    }

    // Funcionário: duplo clique mostra os logins; o escolhido vai para a OS nova.
    void trocarFuncionario()
    {
        Cenario c;
        c.amb.exec("INSERT INTO USUARIOS (CDUSUARIO, CDLOGIN) VALUES (1, 'JOAO')");
        c.amb.exec("INSERT INTO USUARIOS (CDUSUARIO, CDLOGIN) VALUES (2, 'PEDRO')");
        c.novaOSCompleta();
        QLabel* rotulo = c.w<QLabel>("lbl_Funcionario");
        // A double click on the name label swaps it for a combo holding the two logins inserted
        // above.
        QTest::mouseDClick(rotulo, Qt::LeftButton);
        QComboBox* lista = c.cb("cb_Funcionario");
        QVERIFY(c.mostrado("cb_Funcionario"));
        QVERIFY(!c.mostrado("lbl_Funcionario"));
        QCOMPARE(lista->count(), 2);
        lista->setCurrentIndex(lista->findText("PEDRO"));
        // Closing the popup is expected to swap the combo back for the label showing the chosen
        // login. `QTRY_VERIFY` waits for the swap.
        lista->hidePopup();
        QTRY_VERIFY(c.mostrado("lbl_Funcionario"));
        QVERIFY(!c.mostrado("cb_Funcionario"));
        QCOMPARE(rotulo->text(), QStringLiteral("PEDRO"));
        c.clicar("btn_SalvarOS");
        QCOMPARE(c.coluna(1, "FUNCIONARIO").toString(), QStringLiteral("PEDRO"));
        // as linhas guardam quem as lançou
        QCOMPARE(c.amb.valor("SELECT MIN(FUNCIONARIO) FROM ITENS_ORDEM_SERVICO").toString(), QStringLiteral("ADMIN"));
    }

    // "Novo Cliente" na pesquisa: a lista reaberta fica no cliente recém-cadastrado.
    void novoClienteNaPesquisa()
    {
        if (!TelaDisponivel("Clientes.Novo"))
            QSKIP("tela de cliente novo não está no programa");
        Cenario c;
        c.clicar("btn_NovaOS");
        auto& d = c.amb.dialogos();
        // Handlers are used in the order windows open. The first clicks the search dialog's
        // "btn_Extra" button. The second does what the client form does on save: it adds ZECA NOVO
        // and leaves its key in the module.
        d.aoAbrirJanela([&c](QDialog* pesquisa) {
            QTest::mouseClick(pesquisa->findChild<QPushButton*>("btn_Extra"), Qt::LeftButton);
            return QDialog::Accepted;
        });
        d.aoAbrirJanela([&c](QDialog*) {
            // o que a ficha do cliente faz ao cadastrar: grava e deixa o código
            c.amb.exec("INSERT INTO CLIENTES (NOME, CELULAR) VALUES ('ZECA NOVO', '(31)97777-0000')");
            c.amb.modulo()->vCDCONTROLE_CLIENTE =
                c.amb.valor("SELECT CDCONTROLE FROM CLIENTES WHERE NOME = 'ZECA NOVO'").toInt();
            return QDialog::Accepted;
        });
        // The reopened search must land on the new client and show the new client's phone.
        QVERIFY(c.w<TCaixaPesquisa>("LCD_Cliente")->pesquisar());
        QCOMPARE(c.w<TCaixaPesquisa>("LCD_Cliente")->texto(), QStringLiteral("ZECA NOVO"));
        QCOMPARE(c.w<QLabel>("lbl_Telefone")->text(), QStringLiteral("(31)97777-0000"));
        QVERIFY(d.pendencias().isEmpty());
    }

    // "Quero atualizar o telefone do cliente": o celular novo aparece no rótulo.
    void atualizarTelefone()
    {
        if (!TelaDisponivel("AtualizaDadosCliente"))
            QSKIP("tela de atualização do cliente não está no programa");
        Cenario c;
        c.osGravada(1, 10, "Aberta");
        c.carregar(1);
        // The module's current client is changed to ANA. The update must still be applied to the
        // OS's client, MARIA, as the last check shows.
        c.amb.modulo()->vCDCONTROLE_CLIENTE = c.ana; // outra lista mexeu no cliente atual
        c.clicar("btn_AlterarOS");
        c.amb.dialogos().aoAbrirJanela([](QDialog* janela) {
            auto* celular = janela->findChild<QLineEdit*>("edt_Celular");
            celular->setText("(21)90000-1234");
            QTest::mouseClick(janela->findChild<QAbstractButton*>("IMG_Salvar"), Qt::LeftButton);
            return QDialog::Accepted;
        });
        c.frm->AtualizarTelefoneClick();
        QCOMPARE(c.w<QLabel>("lbl_Telefone")->text(), QStringLiteral("(21)90000-1234"));
        QCOMPARE(c.amb.valor("SELECT CELULAR FROM CLIENTES WHERE CDCONTROLE = :C", {{"C", c.maria}}).toString(),
                 QStringLiteral("(21)90000-1234"));
    }

    // A janela principal abre a tela pela chave; Esc fecha e limpa as linhas da OS não gravada.
    void abertaPelaChave()
    {
        // This test needs no `Cenario`: the form is opened through `AbrirTela` and is handled from
        // inside the dialog handler while it is open.
        AmbienteTeste amb;
        amb.modulo()->vp_usuario_conectado = "MARIA";
        QVERIFY(TelaDisponivel("OrdemServico"));
        QString funcionario;
        amb.dialogos().aoAbrirJanela([&amb, &funcionario](QDialog* janela) {
            QTest::mouseClick(janela->findChild<QToolButton*>("btn_NovaOS"), Qt::LeftButton);
            const int nros = janela->findChild<QLineEdit*>("edt_NROS")->text().toInt();
            // A line is added for the new OS number, so the Esc below has something to remove.
            amb.modulo()->GravarServicodaOS("X", "Y", 1, "MARIA", nros);
            funcionario = janela->findChild<QLabel*>("lbl_Funcionario")->text();
            QTest::keyClick(janela, Qt::Key_Escape);
            return janela->result();
        });
        QVERIFY(AbrirTela("OrdemServico"));
        QCOMPARE(funcionario, QStringLiteral("MARIA"));
        // The form must be opened exactly once, under its object name.
        QCOMPARE(amb.dialogos().janelasAbertas(), QStringList{"frm_CadOrdemdeServico"});
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM ITENS_ORDEM_SERVICO").toInt(), 0);
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    // Sem número de OS: a impressão e o checklist pedem a OS antes.
    void semNumeroPedeAOS()
    {
        Cenario c;
        // All three handlers are called with no OS loaded. Each must answer with its message in
        // this order and must not print or open anything.
        c.frm->btn_ImprimirOSClick();
        c.frm->GerarCheckListClick();
        c.frm->GerarNovaCheckListClick();
        QCOMPARE(c.amb.dialogos().mensagens(),
                 (QStringList{"Você deve informar uma Ordem de Serviço antes",
                              "Informe a Ordem de Serviço! - Clique no botão \"Buscar OS\" ",
                              "Informe a Ordem de Serviço! - Clique no botão \"Buscar OS\" "}));
    }
};

REGISTRAR_TESTE(TesteFormOS)
#include "tst_form_os.moc"
