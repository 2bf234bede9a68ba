// Onde as janelas aparecem: a principal com a moldura no canto da área livre da tela e as
// janelas ditas centralizadas no meio dela, seja onde estiver a janela que as abriu.
#include <QApplication>
#include <QScreen>
#include <functional>

#include "access/u_CadUsuariosSistema.h"
#include "access/u_Lista_Usuarios.h"
#include "mainwin/u_Principal.h"
#include "printing/u_ListaImpressoras.h"
#include "purchasing/u_cadFornecedor.h"
#include "stock/u_CadProdutos.h"
#include "support/suporte.h"

using TFabricaDeJanela = std::function<QDialog*(QWidget* pai)>;
// Registers the factory type with the meta-type system so QTest::addColumn and QFETCH can carry it
// in each data row.
Q_DECLARE_METATYPE(TFabricaDeJanela)

class TesteJanelasNaTela : public QObject
{
    Q_OBJECT
private slots:
    void principalComAMolduraNoCanto()
    {
        AmbienteTeste amb;
        Tfrm_Principal janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        const QRect area = janela.screen()->availableGeometry();
        // QTRY_COMPARE polls because the window manager may place the window after it is exposed.
        // The frame (title bar included), not the client area, must sit at the top-left of the
        // available area.
        QTRY_COMPARE(janela.frameGeometry().topLeft(), area.topLeft());
        QVERIFY(janela.geometry().top() >= area.top()); // a barra de título à vista
    }

    void centralizadas_data()
    {
        QTest::addColumn<TFabricaDeJanela>("fabrica");
        QTest::newRow("lista de usuários") << TFabricaDeJanela([](QWidget* p) { return new Tfrm_Lista_Usuarios(p); });
        QTest::newRow("criação de usuário")
            << TFabricaDeJanela([](QWidget* p) { return new Tfrm_Usuarios_Sistema(p); });
        QTest::newRow("produtos") << TFabricaDeJanela([](QWidget* p) { return new Tfrm_CadProdutos(p); });
        QTest::newRow("fornecedor") << TFabricaDeJanela([](QWidget* p) { return new Tfrm_CadFornecedor(p); });
        QTest::newRow("impressoras") << TFabricaDeJanela([](QWidget* p) { return new Tfrm_ListaImpressoras(p); });
    }
    void centralizadas()
    {
        QFETCH(TFabricaDeJanela, fabrica);
        AmbienteTeste amb;
        // quem abre fica no canto, como a janela principal
        QWidget pai;
        // A small parent pinned at (0,0) makes a screen-centred dialog clearly differ from one
        // placed relative to its parent.
        pai.resize(300, 150);
        pai.move(0, 0);
        pai.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pai));
        // Declared after pai, so the dialog is deleted first and leaves the parent's children
        // before pai itself is destroyed.
        std::unique_ptr<QDialog> janela(fabrica(&pai));
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        const QRect area = janela->screen()->availableGeometry();
        const QRect moldura = janela->frameGeometry();
        // Centring is checked only when the frame fits on the screen. The 2-pixel Manhattan
        // tolerance absorbs rounding, e.g. a 1-pixel offset on each axis. A dialog larger than the
        // area only needs its top-left inside it.
        if (moldura.width() <= area.width() && moldura.height() <= area.height())
            QTRY_VERIFY2((janela->frameGeometry().center() - area.center()).manhattanLength() <= 2,
                         qPrintable(QStringLiteral("%1,%2").arg(moldura.center().x()).arg(moldura.center().y())));
        else
            QVERIFY(area.contains(janela->frameGeometry().topLeft()));
        janela->close();
    }
};

REGISTRAR_TESTE(TesteJanelasNaTela)
#include "tst_janelas.moc"
