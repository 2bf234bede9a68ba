/*
 * Builds one ready-to-drive service order screen for each test. The constructor pins the clock and
 * station, signs in ADMIN, adds two clients and opens the form. The helpers then act on the form's
 * child widgets by object name, the way a user would: clicking, typing, picking a client and
 * entering service lines. Database checks go through `amb` with plain SQL. A lookup helper aborts
 * the run when a named control is missing. `novaOSCompleta` assumes `btn_NovaOS` is enabled, which
 * holds right after `abrir`.
 */
#pragma once
// A tela da ordem de serviço aberta sobre uma base com dois clientes, dirigida como o usuário.
#include "core/u_CaixaPesquisa.h"
#include "core/u_Mascaras.h"
#include "core/u_Relogio.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "serviceorders/u_CadOrdemdeServico.h"
#include "support/suporte.h"
#include <QAbstractItemView>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

// The date the pinned clock in the constructor produces, in the dd/MM/yyyy form the date fields
// show. Assertions compare masked date text against it.
inline const QString kHoje = QStringLiteral("15/03/2024");

// Tela aberta sobre uma base com dois clientes (ANA vem antes na lista).
struct Cenario
{
    // Mutable so that the const helpers below can still run SQL and queue dialog answers through
    // it.
    mutable AmbienteTeste amb;
    // Rebuilt by `abrir`, so a test that closed the form with Esc can open a fresh one over the
    // same database.
    std::unique_ptr<Tfrm_CadOrdemdeServico> frm;
    // Client keys read back after the inserts, so tests never depend on how the table numbers
    // rows.
    int ana = 0;
    int maria = 0;

    Cenario()
    {
        // Every date and time the form fills in comes from this fixed moment, so `kHoje` and
        // "10:42" can be asserted exactly.
        FixarRelogio(QDateTime(QDate(2024, 3, 15), QTime(10, 42)));
        FixarNomeDaEstacao("BALCAO-1");
        amb.modulo()->vp_usuario_conectado = "ADMIN";
        amb.exec("INSERT INTO CLIENTES (NOME, CELULAR) VALUES ('ANA SOUZA', '(11)91111-1111')");
        amb.exec("INSERT INTO CLIENTES (NOME, CELULAR) VALUES ('MARIA SILVA', '(21)98888-7777')");
        ana = amb.valor("SELECT CDCONTROLE FROM CLIENTES WHERE NOME = 'ANA SOUZA'").toInt();
        maria = amb.valor("SELECT CDCONTROLE FROM CLIENTES WHERE NOME = 'MARIA SILVA'").toInt();
        abrir();
    }
    // Waits for the window to become active because key clicks such as Esc and F3 are sent to the
    // form and depend on it having focus. A timeout only warns and does not fail the test.
    void abrir()
    {
        frm = std::make_unique<Tfrm_CadOrdemdeServico>();
        frm->show();
        QApplication::setActiveWindow(frm.get());
        if (!QTest::qWaitForWindowActive(frm.get()))
            qWarning("janela não ficou ativa");
    }

    // Finds a child by object name and type. `qFatal` stops the run when a control is renamed or
    // has a different type, instead of a later null dereference.
    template <typename T> T* w(const char* nome) const
    {
        T* widget = frm->findChild<T*>(QString::fromLatin1(nome));
        if (!widget)
            qFatal("sem o controle %s", nome);
        return widget;
    }
    QLineEdit* edt(const char* nome) const { return w<QLineEdit>(nome); }
    QComboBox* cb(const char* nome) const { return w<QComboBox>(nome); }
    QCheckBox* caixa(const char* nome) const { return w<QCheckBox>(nome); }
    // `QTest::mouseClick` with a null `QPoint` clicks the widget centre. For check boxes and radio
    // buttons the click goes to x=8, over the indicator, at half height.
    void clicar(const char* nome) const
    {
        // caixas e opções: o clique vale sobre o indicador e o texto, não no meio de um controle largo
        QAbstractButton* botao = w<QAbstractButton>(nome);
        const bool marca = qobject_cast<QCheckBox*>(botao) || qobject_cast<QRadioButton*>(botao);
        QTest::mouseClick(botao, Qt::LeftButton, {}, marca ? QPoint(8, botao->height() / 2) : QPoint());
    }
    // `selectAll` makes the typed text replace the old content. An empty string would type nothing
    // and leave the old text, so a Delete is sent instead to erase the selection.
    void digitar(QLineEdit* campo, const QString& texto) const
    {
        campo->setFocus();
        campo->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(campo, Qt::Key_Delete);
        else
            QTest::keyClicks(campo, texto);
    }
    // The field carries an input mask that supplies its own separators. "31/02/2024" is therefore
    // typed as "31022024" from the start of the cleared field.
    void digitarData(const char* nome, const QString& texto) const
    {
        QLineEdit* campo = edt(nome);
        campo->setFocus();
        campo->clear();
        campo->home(false);
        QTest::keyClicks(campo, QString(texto).remove('/'));
    }
    // `toInt` gives 0 for an empty or non-numeric field, so 0 means no OS is loaded.
    int numero() const { return edt("edt_NROS")->text().toInt(); }
    // `isHidden` reports only an explicit hide on the widget itself. `isVisible` would also be
    // false when an ancestor is hidden, which would blur what each test checks.
    bool mostrado(const char* nome) const { return !w<QWidget>(nome)->isHidden(); }

    // Types only a prefix into the search box editor. "MAR" picks MARIA SILVA even though ANA
    // SOUZA comes first in the list.
    void escolherCliente(const QString& prefixo) const
    {
        QTest::keyClicks(w<TCaixaPesquisa>("LCD_Cliente")->editor(), prefixo);
        QCoreApplication::processEvents(); // a pausa de quem digita: a busca roda
    }
    void linha(const QString& defeito, const QString& servico, const QString& valor) const
    {
        digitar(edt("edt_Problema"), defeito);
        digitar(edt("edt_Servico"), servico);
        digitar(edt("edt_Valor"), valor);
        clicar("btn_Ok");
    }
    // "Nova OS" com cliente, aparelho, estado e duas linhas; falta só salvar.
    void novaOSCompleta() const
    {
        // The steps run in the order a user follows: start the OS, then client, device type, make,
        // model, access data, condition boxes, observation, and finally the service lines.
        clicar("btn_NovaOS");
        escolherCliente("MAR");
        clicar("rb_Celular");
        QComboBox* marca = cb("cb_Marca");
        const int samsung = marca->findText("SAMSUNG");
        marca->setCurrentIndex(samsung);
        // `setCurrentIndex` alone does not emit `activated`, which Qt raises only for user
        // choices. The form reloads the model list from that signal.
        emit marca->activated(samsung); // escolha na lista
        digitar(cb("cb_Modelo")->lineEdit(), "GALAXY A10");
        digitar(edt("edt_Senha"), "abc123");
        digitar(edt("edt_IMEI"), "356789012345678");
        clicar("cb_SemChip");
        clicar("cb_DisplayTrincado");
        digitar(edt("edt_Observacao"), "cliente com pressa");
        // checklist já gerado: o lembrete não entra nas mensagens dos testes
        amb.exec("INSERT INTO CHECKLIST_ENTRADA_OS (NROS, ITEM) VALUES (:N, 'TELA')", {{"N", numero()}});
        // The two values add up to 350 + 80,50 = 430,50, which is the total later read back from
        // the database.
        linha("TELA QUEBRADA", "TROCA DE TELA", "350");
        linha("NAO CARREGA", "TROCA DO CONECTOR", "80,50");
    }
    // Counts rows in the grid's model, not in the table, so a test can compare what is shown with
    // what is stored.
    int linhasNaGrade() const { return w<QTableView>("dbg_Servicos")->model()->rowCount(); }

    // Uma OS gravada direto pelo módulo, com uma linha de 'total' e o status dado.
    void osGravada(int nros, double total, const QString& status, const QString& senha = QString(),
                   const QByteArray& figura = QByteArray()) const
    {
        // The checklist row comes first so that saving this OS through the form does not raise the
        // checklist reminder.
        auto* dm = amb.modulo();
        amb.exec("INSERT INTO CHECKLIST_ENTRADA_OS (NROS, ITEM) VALUES (:N, 'TELA')", {{"N", nros}});
        // The one service line holds the whole `total`, so the total the form loads and the value
        // paid are both checked against that single amount.
        dm->GravarServicodaOS("DEFEITO", "SERVICO", total, "ADMIN", nros);
        dm->GravarOS(nros, maria, "01/03/2024", status, "C", "MOTOROLA", "MOTO G8", "111", "", "N", "N", "N", "N", "N",
                     "N", "N", "N", "N", "N", 0, "N", "", "", "", "", "ADMIN", senha, figura);
    }
    // The column name is pasted into the SQL text and only the OS number is bound. Callers pass
    // literal column names.
    QVariant coluna(int nros, const QString& nome) const
    {
        return amb.valor(QStringLiteral("SELECT %1 FROM ORDEM_SERVICO WHERE NROS = :N").arg(nome), {{"N", nros}});
    }
    // Queues the number as the answer to the prompt that `btn_BuscarOS` opens, then clicks it.
    // This is the same path `buscas` takes for "buscar".
    void carregar(int nros) const
    {
        amb.dialogos().digitar(QString::number(nros));
        clicar("btn_BuscarOS");
    }
};
