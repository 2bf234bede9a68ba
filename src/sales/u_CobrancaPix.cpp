/*
 * Shows a PIX charge window and builds its printable version. MostrarCobrancaPix builds the
 * payload from the company record, the amount and an identifier. With an empty payload it returns
 * false and opens nothing; otherwise it runs Tfrm_CobrancaPix modally and returns true. The window
 * shows the description, the amount, a QR image of the payload and the payload itself as read-only
 * copy-and-paste text. Its Imprimir button passes the same payload, amount and description to
 * RelatorioCobrancaPix and prints the result on the printer set for IMPRESSORA_VENDAS.
 */
#include "sales/u_CobrancaPix.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"
#include "core/u_Valores.h"
#include "printing/u_BlocoPix.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_ListaImpressoras.h"
#include "printing/u_QRCode.h"

Tfrm_CobrancaPix::Tfrm_CobrancaPix(const QString& payload, double valor, const QString& descricao, QWidget* pai)
    : QDialog(pai), m_payload(payload), m_valor(valor), m_descricao(descricao)
{
    setObjectName(QStringLiteral("frm_CobrancaPix"));
    setWindowTitle(QStringLiteral("Pagamento com PIX"));
    auto* layout = new QVBoxLayout(this);

    auto* titulo = new QLabel(descricao, this);
    titulo->setObjectName(QStringLiteral("lbl_Descricao"));
    titulo->setAlignment(Qt::AlignCenter);
    QFont fonte = titulo->font();
    fonte.setPointSizeF(fonte.pointSizeF() * 1.3);
    fonte.setBold(true);
    titulo->setFont(fonte);
    layout->addWidget(titulo);

    auto* valorRotulo = new QLabel(QStringLiteral("R$ ") + FormatarValor(valor), this);
    valorRotulo->setObjectName(QStringLiteral("lbl_Valor"));
    valorRotulo->setAlignment(Qt::AlignCenter);
    // The value font builds on the already enlarged title font. For a 9-point base, the title gets
    // 11.7 points and the value 18.72 points.
    fonte.setPointSizeF(fonte.pointSizeF() * 1.6);
    valorRotulo->setFont(fonte);
    layout->addWidget(valorRotulo);

    // 6 pixels por módulo: o QR de um PIX (uns 45 módulos) fica com perto de 320 pixels
    auto* qr = new QLabel(this);
    qr->setObjectName(QStringLiteral("img_QRCode"));
    // The second argument sets the pixels per module.
    qr->setPixmap(QPixmap::fromImage(ImagemQRCode(payload, 6)));
    qr->setAlignment(Qt::AlignCenter);
    layout->addWidget(qr, 1);

    auto* instrucao = new QLabel(QStringLiteral("Aponte a câmera do aplicativo do seu banco para o código."), this);
    instrucao->setAlignment(Qt::AlignCenter);
    layout->addWidget(instrucao);

    auto* copiaECola = new QLineEdit(payload, this);
    copiaECola->setObjectName(QStringLiteral("edt_CopiaECola"));
    copiaECola->setReadOnly(true);
    copiaECola->setToolTip(QStringLiteral("PIX copia e cola"));
    layout->addWidget(copiaECola);

    auto* botoes = new QHBoxLayout;
    auto* imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("btn_Imprimir"));
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btn_Fechar"));
    // As the default button, Fechar takes Enter, and it closes through accept.
    fechar->setDefault(true);
    botoes->addStretch(1);
    botoes->addWidget(imprimir);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    connect(imprimir, &QPushButton::clicked, this, &Tfrm_CobrancaPix::btn_ImprimirClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
}

void Tfrm_CobrancaPix::btn_ImprimirClick()
{
    // The store name is read from the company record at print time.
    ImprimirNaImpressora({RelatorioCobrancaPix(m_payload, m_valor, m_descricao, ModuloDados->FEmpresa().var_NOEMPRESA)},
                         ImpressoraDaFinalidade(QStringLiteral("IMPRESSORA_VENDAS")));
}

TRelatorio RelatorioCobrancaPix(const QString& payload, double valor, const QString& descricao, const QString& nomeLoja)
{
    TRelatorio rel;
    rel.nome = QStringLiteral("qrp_Cobranca_Pix");
    rel.papel = QSizeF(79.9, 110);
    // QMarginsF is left, top, right, bottom, so the sides get 1 and the top and bottom get 3.
    rel.margens = QMarginsF(1, 3, 1, 3);
    const double L = rel.larguraUtil();
    TBanda b(20);
    b.texto(0, 0, L, 5, nomeLoja, TFonte(QStringLiteral("Arial"), 10, TFonte::Negrito), Qt::AlignHCenter);
    b.texto(0, 6, L, 4.5, descricao, TFonte(QStringLiteral("Arial"), 9), Qt::AlignHCenter);
    // The 50-wide QR block is centred by starting it at (L - 50) / 2. With a usable width of 77.9,
    // that offset is 13.95. The block starts at 12, below the two text lines, and the band height
    // is 12 plus the height MontarBlocoPix returns.
    b.altura = 12 + MontarBlocoPix(b, (L - 50) / 2, 12, 50, payload, valor, L, true);
    rel.titulo = b;
    return rel;
}

bool MostrarCobrancaPix(QWidget* pai, double valor, const QString& identificador, const QString& descricao)
{
    const QString payload = PayloadPixDaEmpresa(ModuloDados->FEmpresa(), valor, identificador);
    // An empty payload means there is no charge to show, and the caller gets false.
    if (payload.isEmpty())
        return false;
    Tfrm_CobrancaPix janela(payload, valor, descricao, pai);
    Dialogos().executarModal(&janela);
    return true;
}
