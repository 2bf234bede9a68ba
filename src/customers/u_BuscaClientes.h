#pragma once
// A caixa de cliente das telas que escolhem um cliente pelo nome (ordem de serviço, pedido de compra).
class TCaixaPesquisa;

// Liga a caixa à lista compartilhada de clientes com a busca própria dela: o que se digita (na
// caixa ou no diálogo) procura na base inteira pelo começo do nome, e o diálogo aberto com a caixa
// vazia mostra os primeiros clientes. A última busca do cadastro de clientes não esconde ninguém.
void LigarBuscaDeClientes(TCaixaPesquisa* caixa);
