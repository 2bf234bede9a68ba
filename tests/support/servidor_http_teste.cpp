/*
 * Serves minimal HTTP on a loopback port for tests. Tests map paths to canned Resposta values with
 * responder or fecharSemResponder. Each request's request line and headers are recorded in
 * m_pedidos before the mapped answer, or a 404 with "{}", is sent. Every reply closes its
 * connection, and atrasoMs defers the reply through a timer.
 */
#include "support/servidor_http_teste.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

// Reason phrase for the status line; unlisted codes get "Status", so 503 gives "HTTP/1.1 503
// Status".
static QByteArray frase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

TServidorHttpTeste::TServidorHttpTeste(QObject* pai) : QObject(pai)
{
    connect(&m_servidor, &QTcpServer::newConnection, this, &TServidorHttpTeste::novaConexao);
    // Port 0 lets the system choose the port, which porta() then reports.
    if (!m_servidor.listen(QHostAddress::LocalHost, 0))
        qFatal("servidor de teste não escutou: %s", qPrintable(m_servidor.errorString()));
}

TServidorHttpTeste::~TServidorHttpTeste()
{
    // as conexões abertas avisam ao fechar: que não achem este objeto pela metade
    const auto conexoes = m_servidor.findChildren<QTcpSocket*>();
    for (QTcpSocket* socket : conexoes) {
        socket->disconnect(this);
        delete socket;
    }
}

QString TServidorHttpTeste::endereco(const QString& caminho) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(porta()) + caminho;
}

void TServidorHttpTeste::responder(const QString& caminho, int status, const QByteArray& corpo, int atrasoMs)
{
    Resposta r;
    r.status = status;
    r.corpo = corpo;
    r.atrasoMs = atrasoMs;
    responder(caminho, r);
}

void TServidorHttpTeste::fecharSemResponder(const QString& caminho)
{
    Resposta r;
    r.fechar = true;
    responder(caminho, r);
}

quint16 TServidorHttpTeste::portaSemServidor()
{
    // Binds a free loopback port and releases it, giving a port where nothing listens at that
    // moment, for connection-failure tests.
    QTcpServer livre;
    livre.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = livre.serverPort();
    livre.close();
    return porta;
}

void TServidorHttpTeste::novaConexao()
{
    while (QTcpSocket* socket = m_servidor.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { lerPedido(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_recebido.remove(socket);
            socket->deleteLater();
        });
    }
}

void TServidorHttpTeste::lerPedido(QTcpSocket* socket)
{
    // Bytes accumulate per socket until the blank line ending the headers arrives, so a request
    // split across several reads is parsed once.
    QByteArray& dados = m_recebido[socket];
    dados += socket->readAll();
    const int fim = dados.indexOf("\r\n\r\n");
    if (fim < 0)
        return;
    // Splitting on '\n' leaves a '\r' that trimmed removes later; anything after the blank line,
    // such as a body, is never parsed.
    const QList<QByteArray> linhas = dados.left(fim).split('\n');
    dados.clear();
    Pedido pedido;
    const QList<QByteArray> partes = linhas.value(0).trimmed().split(' ');
    pedido.metodo = partes.value(0);
    pedido.caminho = QString::fromLatin1(partes.value(1));
    for (int i = 1; i < linhas.size(); ++i) {
        const int dois = linhas[i].indexOf(':');
        // Header names are lower-cased so tests can look them up without regard to case; lines
        // without a colon are skipped.
        if (dois > 0)
            pedido.cabecalhos.insert(linhas[i].left(dois).trimmed().toLower(), linhas[i].mid(dois + 1).trimmed());
    }
    m_pedidos.append(pedido);

    Resposta resposta;
    const auto it = m_respostas.constFind(pedido.caminho);
    if (it != m_respostas.constEnd())
        resposta = *it;
    else {
        resposta.status = 404;
        resposta.corpo = "{}";
    }
    if (resposta.fechar) {
        // abort drops the connection with no status line, so the client sees a connection error.
        socket->abort();
        return;
    }
    if (resposta.atrasoMs <= 0) {
        enviar(socket, resposta);
        return;
    }
    // The QPointer becomes null if the socket is deleted after a disconnect before the timer
    // fires, and the reply is then skipped.
    QPointer<QTcpSocket> guardado(socket);
    QTimer::singleShot(resposta.atrasoMs, this, [this, guardado, resposta] {
        if (guardado && guardado->state() == QAbstractSocket::ConnectedState)
            enviar(guardado, resposta);
    });
}

void TServidorHttpTeste::enviar(QTcpSocket* socket, const Resposta& resposta)
{
    QByteArray saida = "HTTP/1.1 " + QByteArray::number(resposta.status) + ' ' + frase(resposta.status) + "\r\n";
    saida += "Content-Type: " + resposta.tipo + "\r\n";
    if (!resposta.semTamanho)
        saida += "Content-Length: " + QByteArray::number(resposta.corpo.size()) + "\r\n";
    saida += "Connection: close\r\n\r\n";
    saida += resposta.corpo;
    socket->write(saida);
    // Together with "Connection: close", each connection carries one request; disconnectFromHost
    // sends pending data before closing.
    socket->disconnectFromHost();
}
