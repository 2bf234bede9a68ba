/*
 * Login dialog with two modes. In first-access mode, used when USUARIOS is empty, the ADMIN
 * password is defined with a confirmation field. In normal mode, the typed login and password are
 * checked against the stored row, decrypted with Crypt "D". A successful login accepts the dialog
 * after ModuloDados's connected user code and login have been set. The constructor picks the mode
 * from a count query, and DefinirSenhaDoAdministrador switches to normal mode once it finishes. A
 * label opens the password change dialog, and every window activation reapplies the appearance.
 */
#include "access/u_Senha.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QSqlRecord>

#include "access/u_Acesso.h"
#include "access/u_Alterar_Senha.h"
#include "core/u_Dialogos.h"
#include "core/u_Mascaras.h"
#include "core/u_ModuloDados.h"
#include "core/u_Valores.h"
#include "ui_u_Senha.h"
#include "util/u_alicerce_com.h"

// The built-in ADMIN password, kept in encrypted form. Verifica_Senha decrypts it and accepts
// ADMIN with it even when the stored row's password does not match.
const QString kSenhaEmbutidaADMIN = QStringLiteral("3A9D1B06C2");

namespace {
const QString kADMIN = QStringLiteral("ADMIN");
// senha definida no primeiro acesso: o mesmo limite das outras telas de senha
constexpr int kTamanhoSenhaPrimeiroAcesso = 8;
} // namespace

Tfrm_Senha::Tfrm_Senha(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Tfrm_Senha>())
{
    ui->setupUi(this);
    DefinirCaixa(ui->edt_Usuario, TCaixa::Maiusculas);
    ui->edt_Usuario->addAction(QIcon(QStringLiteral(":/icones/usuario.png")), QLineEdit::LeadingPosition);
    ui->edt_Senha->addAction(QIcon(QStringLiteral(":/icones/cadeado.png")), QLineEdit::LeadingPosition);
    ui->edt_Confirmar_Senha->addAction(QIcon(QStringLiteral(":/icones/cadeado.png")), QLineEdit::LeadingPosition);

    auto* sombra = new QGraphicsDropShadowEffect(ui->lbl_Titulo);
    sombra->setBlurRadius(4);
    sombra->setOffset(2, 2);
    sombra->setColor(QColor(0, 0, 0, 200));
    ui->lbl_Titulo->setGraphicsEffect(sombra);

    auto* painel = new QLabel(QStringLiteral("Usuário e senha"), ui->BarraStatus);
    painel->setObjectName(QStringLiteral("BarraStatus_Painel"));
    painel->setAlignment(Qt::AlignCenter);
    ui->BarraStatus->addWidget(painel, 1);

    for (QWidget* w : {static_cast<QWidget*>(ui->edt_Usuario), static_cast<QWidget*>(ui->edt_Senha),
                       static_cast<QWidget*>(ui->edt_Confirmar_Senha), static_cast<QWidget*>(ui->lbl_alterar_senha)})
        w->installEventFilter(this);

    connect(ui->btn_ok, &QPushButton::clicked, this, &Tfrm_Senha::btn_okClick);
    connect(ui->btn_cancelar, &QPushButton::clicked, this, &QDialog::reject);

    // The row count is read only once, here. Zero users means first-access mode.
    const int usuarios = ModuloDados->LerValor({QStringLiteral("SELECT COUNT(*) FROM USUARIOS")}).toInt();
    EntrarNoModo(usuarios == 0);
}

Tfrm_Senha::~Tfrm_Senha() = default;

// Sets every widget that depends on the mode. In first access the login is fixed to ADMIN and
// read-only, and the password is limited to 8 characters; in normal mode the limit is 32767, the
// QLineEdit default. Both password fields are cleared each time the mode is set.
void Tfrm_Senha::EntrarNoModo(bool primeiroAcesso)
{
    m_primeiroAcesso = primeiroAcesso;
    ui->lbl_Titulo->setText(primeiroAcesso ? QStringLiteral("Primeiro acesso") : QStringLiteral("Login"));
    ui->lbl_Aviso->setVisible(primeiroAcesso);
    ui->edt_Confirmar_Senha->setVisible(primeiroAcesso);
    ui->pn_AlterarSenha->setVisible(!primeiroAcesso);
    ui->edt_Usuario->setReadOnly(primeiroAcesso);
    ui->edt_Senha->setMaxLength(primeiroAcesso ? kTamanhoSenhaPrimeiroAcesso : 32767);
    ui->edt_Senha->clear();
    ui->edt_Confirmar_Senha->clear();
    if (auto* painel = ui->BarraStatus->findChild<QLabel*>(QStringLiteral("BarraStatus_Painel")))
        painel->setText(primeiroAcesso ? QStringLiteral("Defina a senha do administrador")
                                       : QStringLiteral("Usuário e senha"));
    if (primeiroAcesso) {
        ui->edt_Usuario->setText(kADMIN);
        ui->edt_Senha->setFocus();
    } else {
        ui->edt_Usuario->setFocus();
    }
}

// The null check on ModuloDados skips the appearance call when no data module exists yet.
bool Tfrm_Senha::event(QEvent* evento)
{
    // toda vez que volta a ser a janela ativa (também ao fechar a troca de senha)
    if (evento->type() == QEvent::WindowActivate && ModuloDados)
        ModuloDados->Setaraparencia();
    return QDialog::event(evento);
}

// Enter moves focus from user to password, then to confirmation (first access only) or to OK, and
// the key is consumed. Enter on other objects passes through, so it can press OK. For the label,
// hover makes it bold with a pointing cursor, and a left-button release opens the password change.
bool Tfrm_Senha::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Enter anda pelos campos e é engolido; no botão OK, Enter o aperta
            if (objeto == ui->edt_Usuario)
                ui->edt_Senha->setFocus(Qt::TabFocusReason);
            else if (objeto == ui->edt_Senha && m_primeiroAcesso)
                ui->edt_Confirmar_Senha->setFocus(Qt::TabFocusReason);
            else if (objeto == ui->edt_Senha || objeto == ui->edt_Confirmar_Senha)
                ui->btn_ok->setFocus(Qt::TabFocusReason);
            else
                return QDialog::eventFilter(objeto, evento);
            return true;
        }
    } else if (objeto == ui->lbl_alterar_senha) {
        QFont fonte = ui->lbl_alterar_senha->font();
        switch (evento->type()) {
        case QEvent::Enter:
            fonte.setBold(true);
            ui->lbl_alterar_senha->setFont(fonte);
            ui->lbl_alterar_senha->setCursor(Qt::PointingHandCursor);
            break;
        case QEvent::Leave:
            fonte.setBold(false);
            ui->lbl_alterar_senha->setFont(fonte);
            ui->lbl_alterar_senha->unsetCursor();
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
                lbl_alterar_senhaClick();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Tfrm_Senha::btn_okClick()
{
    if (m_primeiroAcesso)
        DefinirSenhaDoAdministrador();
    else
        Verifica_Senha();
}

// The fields are only tested for emptiness, without trimming.
bool Tfrm_Senha::Valida_campos()
{
    const bool semUsuario = ui->edt_Usuario->text().isEmpty();
    const bool semSenha = ui->edt_Senha->text().isEmpty();
    if (semUsuario && semSenha) {
        Dialogos().mensagem(QStringLiteral("Usuário e senha devem ser informados"));
        ui->edt_Usuario->setFocus();
        return false;
    }
    if (semUsuario) {
        Dialogos().mensagem(QStringLiteral("Usuário deve ser informado"));
        ui->edt_Usuario->setFocus();
        return false;
    }
    if (semSenha) {
        Dialogos().mensagem(QStringLiteral("Senha deve ser informada"));
        ui->edt_Senha->setFocus();
        return false;
    }
    return true;
}

// Reads the row by login; when no row matches, the values are null and vl_CdLogin is empty. The
// connected user code and login are set from that row before the password is compared. If
// decryption throws, encerrar is set and the dialog ends with reject whatever the outcome.
void Tfrm_Senha::Verifica_Senha()
{
    if (!Valida_campos())
        return;
    const QString login = ui->edt_Usuario->text();
    const QString senha = ui->edt_Senha->text();

    const QSqlRecord linha = ModuloDados->LerRegistro(
        {QStringLiteral("select * from USUARIOS where cdlogin = :cdlogin")}, {{QStringLiteral("cdlogin"), login}});
    vl_CdLogin = linha.value(QStringLiteral("CDLOGIN")).toString();
    bool encerrar = false;
    try {
        vl_CdSenha = Crypt(QStringLiteral("D"), linha.value(QStringLiteral("CDSENHA")).toString());
    } catch (const std::exception&) {
        vl_CdSenha.clear();
        Dialogos().mensagem(QStringLiteral("Atenção\nocorreu algo com seu login"));
        encerrar = true; // o resto da tentativa segue, mas a janela termina com Cancelar
    }
    ModuloDados->vp_cdusuario_conectado = linha.value(QStringLiteral("CDUSUARIO")).toInt();
    ModuloDados->vp_usuario_conectado = vl_CdLogin;
    const bool desativado = linha.value(QStringLiteral("AOATIVO")).toString() == QLatin1String("N");

    // encerrar takes priority, so a failed decryption rejects the dialog even when the login would
    // succeed. A failure without encerrar leaves the dialog open for another try.
    auto terminar = [&](bool sucesso) {
        if (encerrar)
            reject();
        else if (sucesso)
            accept();
    };

    // Branch order: correct login and password (a deactivated user is refused), then ADMIN with
    // the built-in password, then a known login with a wrong password. An unknown login reaches
    // "Usuário não confere", because its password differs from the empty vl_CdSenha. The last
    // branch ends without a message.
    if (login == vl_CdLogin && senha == vl_CdSenha) {
        // desativar tem de tirar o acesso
        if (desativado) {
            Dialogos().mensagem(QStringLiteral("Atenção\nEste usuário está desativado"));
            ui->edt_Usuario->setFocus();
            terminar(false);
            return;
        }
        ModuloDados->vp_usuario_conectado = vl_CdLogin;
        terminar(true);
    } else if (login == kADMIN && senha == Crypt(QStringLiteral("D"), kSenhaEmbutidaADMIN)) {
        ModuloDados->vp_usuario_conectado = kADMIN;
        terminar(true);
    } else if (login == vl_CdLogin) {
        Dialogos().mensagem(QStringLiteral("Senha não confere"));
        ui->edt_Senha->setFocus();
        terminar(false);
    } else if (senha != vl_CdSenha) {
        Dialogos().mensagem(QStringLiteral("Usuário não confere"));
        ui->edt_Usuario->setFocus();
        terminar(false);
    } else {
        terminar(false);
    }
}

// Checks for empty, for a confirmation mismatch and then the password rules. The INSERT selects
// from RDB$DATABASE, Firebird's single-row table, under NOT EXISTS, so it adds nothing if any user
// already exists. The CASTs give the parameters column types.
void Tfrm_Senha::DefinirSenhaDoAdministrador()
{
    const QString senha = ui->edt_Senha->text();
    if (senha.isEmpty()) {
        Dialogos().mensagem(QStringLiteral("Atenção\nInforme a senha do administrador"));
        ui->edt_Senha->setFocus();
        return;
    }
    if (senha != ui->edt_Confirmar_Senha->text()) {
        Dialogos().mensagem(QStringLiteral("Atenção\nSenhas não conferem"));
        ui->edt_Confirmar_Senha->setFocus();
        return;
    }
    const QString problema = ProblemaNaSenha(senha);
    if (!problema.isEmpty()) {
        Dialogos().mensagem(problema);
        ui->edt_Senha->setFocus();
        return;
    }
    // só grava se ninguém (outra estação) criou um usuário enquanto esta janela estava aberta
    ModuloDados->Executar(
        {QStringLiteral("INSERT INTO USUARIOS (CDLOGIN, CDSENHA)"),
         QStringLiteral("SELECT CAST(:CDLOGIN AS VARCHAR(10)), CAST(:CDSENHA AS VARCHAR(80))"),
         QStringLiteral("FROM RDB$DATABASE"), QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM USUARIOS)")},
        {{QStringLiteral("CDLOGIN"), kADMIN}, {QStringLiteral("CDSENHA"), Crypt(QStringLiteral("C"), senha)}});
    // Reads ADMIN's password back and decrypts it. A match means the definition took effect, while
    // a mismatch or a decryption failure (which yields an empty value) is reported as users
    // already defined elsewhere. Either way the dialog switches to normal login with ADMIN
    // prefilled.
    QString gravada;
    try {
        gravada = Crypt(QStringLiteral("D"),
                        ModuloDados
                            ->LerValor({QStringLiteral("SELECT CDSENHA FROM USUARIOS WHERE CDLOGIN = :CDLOGIN")},
                                       {{QStringLiteral("CDLOGIN"), kADMIN}})
                            .toString());
    } catch (const std::exception&) {
        gravada.clear();
    }
    if (gravada == senha)
        Dialogos().mensagem(QStringLiteral("Confirmado\nSenha do administrador definida. Entre com o usuário ADMIN "
                                           "e essa senha."));
    else
        Dialogos().mensagem(QStringLiteral("Atenção\nOs usuários já foram definidos em outra estação. Entre com o "
                                           "seu usuário e senha."));
    EntrarNoModo(false);
    ui->edt_Usuario->setText(kADMIN);
    ui->edt_Senha->setFocus();
}

// Needs a login, which is passed to the change dialog. Calling raise and activateWindow afterwards
// also raises WindowActivate, so event reapplies the appearance.
void Tfrm_Senha::lbl_alterar_senhaClick()
{
    if (ui->edt_Usuario->text().isEmpty()) {
        Dialogos().mensagem(QStringLiteral("Atenção\nInforme o usuário"));
        return;
    }
    Tfrm_Alterar_Senha janela(this);
    janela.pn_Login()->setText(ui->edt_Usuario->text());
    Dialogos().executarModal(&janela);
    // ao fechar a troca, nenhuma janela fica ativa sozinha: o login volta a receber o que se digita,
    // na senha (a nova, se foi trocada)
    raise();
    activateWindow();
    ui->edt_Senha->setFocus(Qt::OtherFocusReason);
}
