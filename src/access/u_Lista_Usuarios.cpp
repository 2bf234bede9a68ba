/*
 * Shows the active users in a grid backed by a TDataset; a row counts as active when AOATIVO is
 * null or 'S'. A context menu offers re-encrypting a password, adding, deleting and deactivating a
 * user. Each change goes through ModuloDados->Executar, after which Reabrir closes and reopens the
 * dataset to reload the grid; deletion closes the window instead. The screen is registered under
 * the name "Usuarios" and opens modally through Dialogos().
 */
#include "access/u_Lista_Usuarios.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include "access/u_Acesso.h"
#include "access/u_CadUsuariosSistema.h"
#include "core/u_Dataset.h"
#include "core/u_Dialogos.h"
#include "core/u_Janelas.h"
#include "core/u_ModuloDados.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "ui_u_Lista_Usuarios.h"
#include "util/u_alicerce_com.h"

namespace {
const QString kADMIN = QStringLiteral("ADMIN");

// This static object runs at load time and ties the name "Usuarios" to a function that opens the
// list modally on the given parent.
TRegistroTela registroUsuarios("Usuarios", [](QWidget* pai) {
    Tfrm_Lista_Usuarios janela(pai);
    Dialogos().executarModal(&janela);
});
} // namespace

Tfrm_Lista_Usuarios::Tfrm_Lista_Usuarios(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tfrm_Lista_Usuarios>())
{
    ui->setupUi(this);
    CentralizarAoMostrar(this);
    m_qryUsuarios = new TDataset(QStringLiteral("Qry_Usuarios"), this);
    m_qryUsuarios->setSQL(
        {QStringLiteral("SELECT * FROM USUARIOS"), QStringLiteral("WHERE (AOATIVO IS NULL OR AOATIVO = 'S')")});
    m_qryUsuarios->definirTitulo(QStringLiteral("CDUSUARIO"), QStringLiteral("Código"));
    m_qryUsuarios->definirTitulo(QStringLiteral("CDLOGIN"), QStringLiteral("Login"));
    m_qryUsuarios->definirTitulo(QStringLiteral("CDSENHA"), QStringLiteral("Senha"));
    m_qryUsuarios->definirTitulo(QStringLiteral("AOATIVO"), QStringLiteral("ativo"));
    m_qryUsuarios->vincular(ui->dbg_Usuarios);
    // a senha (cifrada) e o indicador de ativo não aparecem na grade
    connect(m_qryUsuarios, &TDataset::abriu, this, [this] {
        for (const char* campo : {"CDSENHA", "AOATIVO"}) {
            const int coluna = m_qryUsuarios->colunaDe(QLatin1String(campo));
            if (coluna >= 0)
                ui->dbg_Usuarios->setColumnHidden(coluna, true);
        }
    });

    // "Corrigir" não aparece no menu: só Ctrl+A na grade
    ui->Corrigir1->setVisible(false);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    menu->addAction(ui->Corrigir1);
    menu->addAction(ui->Novousuario1);
    menu->addAction(ui->Excluir1);
    menu->addAction(ui->Desativaresseusuario1);
    ui->dbg_Usuarios->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->dbg_Usuarios, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& ponto) { menu->popup(ui->dbg_Usuarios->viewport()->mapToGlobal(ponto)); });
    connect(ui->Corrigir1, &QAction::triggered, this, &Tfrm_Lista_Usuarios::Corrigir1Click);
    connect(ui->Novousuario1, &QAction::triggered, this, &Tfrm_Lista_Usuarios::Novousuario1Click);
    connect(ui->Excluir1, &QAction::triggered, this, &Tfrm_Lista_Usuarios::Excluir1Click);
    connect(ui->Desativaresseusuario1, &QAction::triggered, this, &Tfrm_Lista_Usuarios::Desativaresseusuario1Click);
    ui->dbg_Usuarios->installEventFilter(this);

    m_qryUsuarios->abrir();
}

Tfrm_Lista_Usuarios::~Tfrm_Lista_Usuarios()
{
    m_qryUsuarios->fechar();
}

// Matches Ctrl+A only when Control is the sole modifier. Accepting the ShortcutOverride stops an
// outer shortcut from taking the key. Consuming the KeyPress keeps the grid's own handling of the
// key from running as well.
bool Tfrm_Lista_Usuarios::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ui->dbg_Usuarios &&
        (evento->type() == QEvent::KeyPress || evento->type() == QEvent::ShortcutOverride)) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_A && tecla->modifiers() == Qt::ControlModifier) {
            if (evento->type() == QEvent::ShortcutOverride) {
                evento->accept(); // a tecla é da grade, não de um atalho de fora
                return true;
            }
            Corrigir1Click();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Tfrm_Lista_Usuarios::Reabrir()
{
    m_qryUsuarios->fechar();
    m_qryUsuarios->abrir();
}

// Applies Crypt "C" to the CDSENHA value as it is already stored, so each use wraps the password
// in one more layer. That is why the result is checked against the 80-character column limit. The
// row is addressed by CDUSUARIO.
void Tfrm_Lista_Usuarios::Corrigir1Click()
{
    // recifrar a senha de outro é coisa do administrador
    if (!ConectadoComoAdministrador()) {
        Dialogos().mensagem(QStringLiteral("Atenção\nOpção disponível somente pelo Administrador"));
        return;
    }
    // With no current row, nothing happens.
    if (m_qryUsuarios->linhaAtual() < 0)
        return;
    const QString cifrada = Crypt(QStringLiteral("C"), m_qryUsuarios->campo(QStringLiteral("CDSENHA")).toString());
    // cifrar de novo dobra o tamanho: o que não cabe na coluna é recusado aqui, não pelo banco
    const QString problema = ProblemaNoTexto(cifrada, 80, QStringLiteral("Senha"));
    if (!problema.isEmpty()) {
        Dialogos().mensagem(QStringLiteral("Atenção\n") + problema);
        return;
    }
    ModuloDados->Executar({QStringLiteral("UPDATE USUARIOS SET CDSENHA=:CDSENHA"), QStringLiteral("WHERE"),
                           QStringLiteral("CDUSUARIO = :CDUSUARIO")},
                          {{QStringLiteral("CDSENHA"), cifrada},
                           {QStringLiteral("CDUSUARIO"), m_qryUsuarios->campo(QStringLiteral("CDUSUARIO")).toInt()}});
    Reabrir();
}

// Permission comes from ModuloDados->PermissaoADMIN. The list reloads whether or not a user was
// saved.
void Tfrm_Lista_Usuarios::Novousuario1Click()
{
    if (!ModuloDados->PermissaoADMIN()) {
        Dialogos().mensagem(QStringLiteral("ATENÇÃO\nPermissão NEGADA"));
        return;
    }
    Tfrm_Usuarios_Sistema janela(this);
    Dialogos().executarModal(&janela);
    Reabrir();
}

// Permission here is decided by the connected login name, ADMIN or ADM, rather than by
// ConectadoComoAdministrador. The early returns keep the window open, but any path that reaches
// the confirmation closes the window, even when the confirmation is declined. A user with recorded
// history is refused, and the delete matches on CDLOGIN.
void Tfrm_Lista_Usuarios::Excluir1Click()
{
    if (m_qryUsuarios->linhaAtual() < 0)
        return;
    const QString login = m_qryUsuarios->campo(QStringLiteral("CDLOGIN")).toString();
    const int codigo = m_qryUsuarios->campo(QStringLiteral("CDUSUARIO")).toInt();
    const QString conectado = ModuloDados->vp_usuario_conectado;
    if (conectado != kADMIN && conectado != QLatin1String("ADM")) {
        Dialogos().mensagem(QStringLiteral("Atenção\nNão pode excluir ") + login);
        return;
    }
    // sem a linha ADMIN ninguém mais entra como administrador (a senha embutida não se digita)
    if (login == kADMIN) {
        Dialogos().mensagem(QStringLiteral("Atenção\nO usuário ADMIN não pode ser excluído"));
        return;
    }
    if (Dialogos().pergunta(QStringLiteral("Confirma excluir?"), QStringLiteral("Atenção"), false)) {
        if (ModuloDados->ExisteRegistrodeLancamentosdoUsuario(codigo)) {
            Dialogos().mensagem(
                QStringLiteral("Atenção - existe histórico deste usuário\nNão foi possível excluir este usuário"));
        } else {
            ModuloDados->Executar({QStringLiteral("DELETE FROM USUARIOS WHERE CDLOGIN = :CDLOGIN")},
                                  {{QStringLiteral("CDLOGIN"), login}});
            Dialogos().mensagem(QStringLiteral("Atenção\nUsuário EXCLUÍDO"));
        }
    }
    close();
}

// Sets AOATIVO to 'N'. Because of the dataset's filter, the row drops out of the grid after
// Reabrir. Only an administrator may do this, and ADMIN itself is refused.
void Tfrm_Lista_Usuarios::Desativaresseusuario1Click()
{
    if (!ConectadoComoAdministrador()) {
        Dialogos().mensagem(QStringLiteral("Atenção\nOpção disponível somente pelo Administrador"));
        return;
    }
    if (m_qryUsuarios->linhaAtual() < 0)
        return;
    if (m_qryUsuarios->campo(QStringLiteral("CDLOGIN")).toString() == kADMIN) {
        Dialogos().mensagem(QStringLiteral("Atenção\nO usuário ADMIN não pode ser desativado"));
        return;
    }
    ModuloDados->Executar({QStringLiteral("UPDATE USUARIOS SET AOATIVO = 'N' WHERE CDUSUARIO = :CDUSUARIO")},
                          {{QStringLiteral("CDUSUARIO"), m_qryUsuarios->campo(QStringLiteral("CDUSUARIO")).toInt()}});
    Reabrir();
}
