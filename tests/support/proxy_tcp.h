#pragma once
// Proxy TCP em 127.0.0.1 entre o programa e um servidor (o Firebird dos testes): repassa os bytes
// nos dois sentidos numa thread própria, com um atraso escolhido em cada sentido (rede lenta) e,
// quando armado, corta a conexão num ponto do próximo pedido do cliente. Sem Qt Test nem Qt: os
// testes e as medições de bench/ usam o mesmo.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class ProxyTcp
{
public:
    // Onde o próximo pedido do cliente (o próximo bloco de bytes dele) é cortado.
    enum class Corte
    {
        AntesDeChegar,   // o pedido é jogado fora: o servidor nunca o vê
        DepoisDeChegar,  // o pedido chega inteiro ao servidor e a conexão cai antes da resposta
        DepoisDaResposta // o servidor responde; a resposta é jogada fora e a conexão cai
    };

    ProxyTcp(std::string hostDestino, uint16_t portaDestino);
    ~ProxyTcp();
    ProxyTcp(const ProxyTcp&) = delete;
    ProxyTcp& operator=(const ProxyTcp&) = delete;

    // Escuta numa porta livre de 127.0.0.1 (porta()); false com o motivo em erro.
    bool iniciar(std::string* erro = nullptr);
    void parar();
    uint16_t porta() const;

    // Atraso de cada bloco: ida (cliente -> servidor) e volta. Vale para os blocos lidos depois.
    void definirAtraso(std::chrono::milliseconds ida, std::chrono::milliseconds volta);
    // O próximo bloco que um cliente mandar é cortado neste ponto; depois o proxy volta a repassar.
    void armarCorte(Corte ponto);
    bool corteArmado() const;
    // Derruba agora todas as conexões abertas (as novas continuam sendo aceitas).
    void cortarTodas();
    // Conexões novas são recusadas (fechadas ao aceitar) enquanto ligado: servidor "fora do ar".
    void recusarConexoes(bool recusar);

    int cortesFeitos() const;     // cortes armados que aconteceram
    int conexoesAceitas() const;  // conexões repassadas desde o início
    long long bytesDeIda() const; // bytes entregues ao servidor

private:
    struct Estado;
    std::unique_ptr<Estado> m;
    void laco();
};
