/*
 * Reads properties of a widget's window straight from the X server over the XCB connection Qt
 * already holds, so tests see what the window manager receives rather than what Qt reports.
 * Conexao gets the connection, Atomo interns a name and Propriedade fetches the raw bytes, which
 * the public functions decode as a UTF-8 title, NUL-separated class strings or icon sizes. Without
 * an X connection the readers return empty results and PlataformaX returns false.
 */
#include "titulo_no_x.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* Conexao()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atomo(xcb_connection_t* c, const char* nome)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(nome)), nome), nullptr);
    // A failed request leaves r null and yields XCB_ATOM_NONE; std::free of a null pointer does
    // nothing.
    const xcb_atom_t atomo = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atomo;
}

QByteArray Propriedade(QWidget* janela, const char* nome, xcb_atom_t tipo)
{
    xcb_connection_t* c = Conexao();
    if (!c)
        return {};
    const xcb_atom_t atomo = Atomo(c, nome);
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(janela->winId()), atomo, tipo, 0, 1 << 22), nullptr);
    QByteArray valor;
    if (r)
        valor = QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    std::free(r);
    return valor;
}

} // namespace

bool PlataformaX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && Conexao();
}

QString TituloNoX(QWidget* janela)
{
    xcb_connection_t* c = Conexao();
    return c ? QString::fromUtf8(Propriedade(janela, "_NET_WM_NAME", Atomo(c, "UTF8_STRING"))) : QString();
}

QStringList ClasseNoX(QWidget* janela)
{
    // WM_CLASS holds the instance and then the class, each ended by a NUL, so the split leaves an
    // empty last piece that the next line drops.
    QStringList partes = QString::fromLocal8Bit(Propriedade(janela, "WM_CLASS", XCB_ATOM_STRING)).split(QChar(0));
    partes.removeAll(QString());
    return partes;
}

QList<int> TamanhosDoIconeNoX(QWidget* janela)
{
    // largura, altura e os pixels de cada ícone, um depois do outro (CARDINAL de 32 bits)
    const QByteArray dados = Propriedade(janela, "_NET_WM_ICON", XCB_ATOM_CARDINAL);
    const auto* v = reinterpret_cast<const quint32*>(dados.constData());
    const qsizetype n = dados.size() / 4;
    QList<int> lados;
    for (qsizetype i = 0; i + 1 < n;) {
        const quint32 w = v[i], h = v[i + 1];
        // Stops on a zero side or on an entry longer than what is left, so a short property is
        // never read past n. A 16x16 icon, for example, takes 2 + 256 = 258 values.
        if (w == 0 || h == 0 || i + 2 + qsizetype(w) * h > n)
            break;
        lados << int(w);
        i += 2 + qsizetype(w) * h;
    }
    return lados;
}
