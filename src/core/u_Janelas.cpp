#include "core/u_Janelas.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

QRect areaLivre(const QWidget* janela)
{
    const QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    return tela ? tela->availableGeometry() : QRect();
}

// Antes de aparecer a janela ainda não tem moldura: vale a de outra janela do programa já na tela
// (o gerenciador de janelas põe a mesma em todas).
QMargins margensDaMoldura(const QWidget* janela)
{
    if (const QWindow* w = janela->windowHandle(); w && !w->frameMargins().isNull())
        return w->frameMargins();
    const auto janelas = QApplication::topLevelWidgets();
    for (const QWidget* outra : janelas) {
        if (outra == janela || !outra->isVisible() || !outra->windowHandle())
            continue;
        const QMargins m = outra->windowHandle()->frameMargins();
        if (!m.isNull())
            return m;
    }
    return {};
}

void posicionarMoldura(QWidget* janela, const QPoint& canto);

// Sem nenhuma moldura conhecida (a primeira janela do programa na tela), a posição é corrigida
// assim que o gerenciador de janelas põe as bordas.
void corrigirQuandoTiverMoldura(QWidget* janela, const QPoint& canto, int tentativas)
{
    QPointer<QWidget> alvo(janela);
    QTimer::singleShot(50, janela, [alvo, canto, tentativas] {
        if (!alvo || !alvo->isVisible() || !alvo->windowHandle())
            return;
        if (!alvo->windowHandle()->frameMargins().isNull())
            posicionarMoldura(alvo, canto);
        else if (tentativas > 1)
            corrigirQuandoTiverMoldura(alvo, canto, tentativas - 1);
    });
}

// A posição vai para a área de dentro, deslocada pela moldura (a da janela ou a de outra do
// programa); move() sozinho, antes de o gerenciador de janelas pôr as bordas, deixaria a barra de
// título acima do canto pedido. Sem moldura conhecida, corrige quando ela aparecer.
void posicionarMoldura(QWidget* janela, const QPoint& canto)
{
    if (!janela->testAttribute(Qt::WA_WState_Created)) {
        janela->move(canto);
        if (margensDaMoldura(janela).isNull())
            corrigirQuandoTiverMoldura(janela, canto, 20);
        return;
    }
    const QMargins m = margensDaMoldura(janela);
    janela->setGeometry(QRect(canto + QPoint(m.left(), m.top()), janela->size()));
    if (m.isNull())
        corrigirQuandoTiverMoldura(janela, canto, 20);
}

class TCentralizador : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show && objeto == parent() && !evento->spontaneous())
            CentralizarNaTela(static_cast<QWidget*>(objeto));
        return false;
    }
};

} // namespace

void CentralizarNaTela(QWidget* janela)
{
    const QRect area = areaLivre(janela);
    if (area.isEmpty())
        return;
    const QSize moldura = janela->size().grownBy(margensDaMoldura(janela));
    const int x = area.x() + std::max(0, (area.width() - moldura.width()) / 2);
    const int y = area.y() + std::max(0, (area.height() - moldura.height()) / 2);
    posicionarMoldura(janela, QPoint(x, y));
}

void CentralizarAoMostrar(QWidget* janela)
{
    janela->installEventFilter(new TCentralizador(janela));
}

void PorNoCantoDaTela(QWidget* janela)
{
    const QRect area = areaLivre(janela);
    posicionarMoldura(janela, area.isEmpty() ? QPoint(0, 0) : area.topLeft());
}
