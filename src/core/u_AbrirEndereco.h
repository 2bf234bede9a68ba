#pragma once
// Ponto único por onde o programa abre um endereço no computador (o navegador, o WhatsApp).
// O programa usa o do sistema; os testes instalam um que só anota os endereços.
#include <QUrl>

class IAbrirEndereco
{
public:
    virtual ~IAbrirEndereco() = default;
    // false quando o sistema não conseguiu abrir
    virtual bool abrir(const QUrl& endereco) = 0;
};

IAbrirEndereco& AbrirEndereco();
// Instala outro (testes); nullptr volta ao do sistema. Não toma posse.
void InstalarAbrirEndereco(IAbrirEndereco* abridor);
