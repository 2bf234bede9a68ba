/*
 * Builds the service-order print: one landscape A4 report with two copies of the order side by
 * side, the customer's on the left and the shop's on the right. Each part is laid out as a band
 * one half wide, and DuasMetades joins a left band and a right band, moving the right one past the
 * divisor. Title, column header, detail and footer use the same half twice; only the summary
 * differs between the two copies. The first record supplies the order header, and each record
 * gives one detail line.
 */
#include "printing/urel_Impressao_OS.h"

#include <QDate>
#include <QFileInfo>
#include <QImage>

#include "core/u_Valores.h"
#include "printing/u_BlocoPix.h"

// Built once, on the first call. The order of the entries sets the checkbox layout in Titulo:
// entries 0–4 go in the column at x = 70 and entries 5–9 at x = 105. An eleventh entry would land
// on top of the sixth.
const QVector<TCondicaoOS>& CondicoesOS()
{
    static const QVector<TCondicaoOS> condicoes{
        {QStringLiteral("SEM_CHIP"), QStringLiteral("Sem CHIP"), QStringLiteral("Sem Chip")},
        {QStringLiteral("NAO_LIGA"), QStringLiteral("Não liga"), QStringLiteral("Não liga")},
        {QStringLiteral("CARREGADOR"), QStringLiteral("Carregador"), QStringLiteral("Carregador")},
        {QStringLiteral("CARTAO_MEMORIA"), QStringLiteral("Cartão de Memória"), QStringLiteral("Cartão de Memória")},
        {QStringLiteral("SEM_TAMPA_BATERIA"), QStringLiteral("Sem tampa da bateria"), QStringLiteral("Sem Bateria")},
        {QStringLiteral("LENTE_RISCADA"), QStringLiteral("Lente riscada"), QStringLiteral("Lente Riscada")},
        {QStringLiteral("LENTE_TRINCADA"), QStringLiteral("Lente trincada"), QStringLiteral("Lente Trincada")},
        {QStringLiteral("DISPLAY_TRINCADO"), QStringLiteral("Display trincado"), QStringLiteral("Display trincado")},
        {QStringLiteral("CARCACA_TRINCADA"), QStringLiteral("Carcaça trincada"), QStringLiteral("Carcaça Trincada")},
        {QStringLiteral("CARCACA_RISCADA"), QStringLiteral("Carcaça riscada"), QStringLiteral("Carcaça Riscada")},
    };
    return condicoes;
}

bool CondicaoMarcada(const QSqlRecord& os, const TCondicaoOS& condicao)
{
    // Only "S", after trimming spaces, counts as marked. A null, empty or any other value is
    // unmarked.
    return os.value(condicao.coluna).toString().trimmed() == QLatin1String("S");
}

QString TextoCondicaoEstreita(const QSqlRecord& os, const TCondicaoOS& condicao)
{
    return (CondicaoMarcada(os, condicao) ? QStringLiteral("[X] ") : QStringLiteral("[ ] ")) + condicao.textoEstreito;
}

QString TextoAutorizacaoDescarte(const QSqlRecord& os)
{
    return QStringLiteral("AUTORIZO A VENDA OU DOAÇÃO DO MEU APARELHO SE EU NÃO FIZER A RETIRADA DELE ATÉ : ") +
           DataDoCampo(os, "DATA_PRAZO_PARA_RETIRAR");
}

namespace {
// A folha deitada tem 287 mm úteis: cada metade 139,5 mm, com 4 mm de cada lado do divisor.
constexpr double LarguraMetade = 139.5;
// Divisor is 139.5 + 4 and InicioDireita is 143.5 + 4. The right half then ends at 147.5 + 139.5 =
// 287 mm, the usable width that RelatorioOS sets, so these constants and the margins must change
// together.
constexpr double Divisor = 143.5;
constexpr double InicioDireita = 147.5;

// SumarioComum joins these terms with line breaks, so each one becomes its own paragraph in the
// terms memo. Only the fourth term takes a value, diasGarantia, in place of %1.
QStringList Termos(int diasGarantia)
{
    const QStringList termos{
        QStringLiteral("ATENÇÃO: Solicitamos a leitura desde documento antes de assinar e também que anotem os números "
                       "de telefones armazenados na agenda do aparelho para que não haja risco de perda."),
        QStringLiteral("A BRONDEL Zivurerod não se reponsabiliza pela origem dos equipamentos deixados para "
                       "manutenção, ficando total responsabilidade a cargo do portador do equipamento."),
        QStringLiteral("Os equipamentos deixados para manutenção não retirados no prazo de 90 dias serão enviados à "
                       "sucata ou vendidos para custear o valor do serviço técnico."),
        // os dias da garantia vêm da empresa (a mesma conta do "Garantia até")
        QStringLiteral("A retirada do lacre de serviço invalida a GARANTIA DE MANUTENÇÃO de %1 dias.")
            .arg(diasGarantia),
        QStringLiteral("Serviço de atualização de software não terá garantia."),
        QStringLiteral("A manutenção efetuada em equipamentos com derramamento de líquido não terá garantia, visto que "
                       "o processo de corrosão dificilmente poderá ser controlado."),
        QStringLiteral("Alguns defeitos na placa do aparelho podem ocasionar a perda total do mesmo após tentativa de "
                       "reparo, ou perda de agenda e/ou dados arquivados na memória."),
    };
    return termos;
}

// Junta as duas metades numa banda só: a esquerda no lugar, a direita deslocada, e o divisor,
// que acompanha a banda quando um texto de várias linhas a faz crescer.
TBanda DuasMetades(const TBanda& esquerda, const TBanda& direita)
{
    // The taller half sets the height, so a left summary lengthened by the PIX block makes both
    // halves that tall. Only height, growth and border flags are merged; fundo and espessuraBordas
    // keep the TBanda defaults.
    TBanda b(std::max(esquerda.altura, direita.altura));
    b.crescer = esquerda.crescer || direita.crescer;
    b.bordas = esquerda.bordas | direita.bordas;
    b.elementos = esquerda.elementos;
    for (TElemento e : direita.elementos) {
        e.ret.translate(InicioDireita, 0);
        b.elementos << e;
    }
    // Added after both halves, so it runs at x = 143.5 from the top to the merged height.
    b.linhaVertical(Divisor, 0, b.altura).esticarComBanda = true;
    return b;
}

TBanda Titulo(const QSqlRecord& os, const TEmpresa& empresa, const QImage& logo)
{
    const double W = LarguraMetade;
    const TFonte rotulo(QStringLiteral("Arial"), 7);
    const TFonte normal(QStringLiteral("Arial"), 8);
    const TFonte negrito(QStringLiteral("Arial"), 8, TFonte::Negrito);

    TBanda b(67);
    // The logo takes MmDePixels(160) ≈ 42.3 mm by MmDePixels(50) ≈ 13.2 mm, so the grey number box
    // at x = 45 clears it. Without a logo, that space stays blank.
    if (!logo.isNull())
        b.figura(QRectF(0, 0, MmDePixels(160), MmDePixels(50)), logo);

    b.quadro(QRectF(45, 0, 59, 9.5), CorPrata(), false);
    b.texto(46, 0, 29.5, 9.5, QStringLiteral("Ordem de Serviço :"),
            TFonte(QStringLiteral("Arial"), 8.5, TFonte::Negrito), Qt::AlignVCenter);
    b.texto(76, 0, 27.5, 9.5, TextoDoCampo(os, "NROS"), TFonte(QStringLiteral("Arial Black"), 16), Qt::AlignVCenter);
    b.texto(45, 10.5, 59, 5, empresa.var_Cidade, TFonte(QStringLiteral("Arial Black"), 10));

    b.texto(105, 0, W - 105, 3.5, QStringLiteral("Funcionário:"), rotulo);
    b.texto(105, 3.3, W - 105, 4, TextoDoCampo(os, "FUNCIONARIO"),
            TFonte(QStringLiteral("Arial Narrow"), 9, TFonte::Negrito));
    b.texto(105, 8.2, 13, 3.8, QStringLiteral("Hora OS:"), rotulo);
    b.texto(118, 8, W - 118, 4, TextoDoCampo(os, "HORA"), normal);
    b.texto(105, 12.2, 13, 3.8, QStringLiteral("Data OS:"), rotulo);
    b.texto(118, 12, W - 118, 4, DataDoCampo(os, "DATAOS"), normal);

    b.texto(0, 16.5, 40, 4, empresa.var_Telefone, normal);
    b.texto(40, 16.5, 62, 4, empresa.var_Frase, TFonte(QStringLiteral("Arial"), 8, TFonte::Italico), Qt::AlignHCenter);

    b.quadro(QRectF(0, 21.5, W, 6));
    b.texto(1, 22.5, 13, 4, QStringLiteral("Cliente : "), normal);
    b.texto(14, 22.5, 77, 4, TextoDoCampo(os, "NOME"), negrito);
    b.texto(92, 22.5, 15, 4, QStringLiteral("Telefone : "), normal);
    b.texto(107, 22.5, W - 108, 4, TextoDoCampo(os, "CELULAR"), negrito, Qt::AlignRight);

    b.quadro(QRectF(0, 28.5, W, 9));
    const struct
    {
        double x, largura;
        const char* titulo;
        const char* campo;
    } equipamento[] = {{1, 24, "Equipamento", "APARELHO"},
                       {26, 32, "Marca", "MARCA"},
                       {59, 40, "Modelo", "MODELO"},
                       {100, W - 101, "IMEI", "IMEI"}};
    for (const auto& c : equipamento) {
        b.texto(c.x, 29, c.largura, 3.5, QString::fromUtf8(c.titulo), rotulo);
        b.texto(c.x, 32.6, c.largura, 4, TextoDoCampo(os, c.campo), negrito);
    }

    // observação: 250 x 105 pixels no desenho
    b.quadro(QRectF(0, 39, MmDePixels(250), MmDePixels(105)));
    // The box is MmDePixels(250) ≈ 66.1 mm by MmDePixels(105) ≈ 27.8 mm and ends near y = 66.8,
    // inside the 67 mm band. The memo is inset 1 mm on each side, and because this band does not
    // grow, longer notes are cut.
    b.memo(1, 40, MmDePixels(250) - 2, MmDePixels(105) - 2, TextoDoCampo(os, "OBSERVACAO"), normal);

    const QVector<TCondicaoOS>& condicoes = CondicoesOS();
    // Rows step 5.4 mm from y = 40, giving 40, 45.4, 50.8, 56.2 and 61.6, so the fifth box ends at
    // 65.1. The x = 70 column clears the notes box, which ends near 66.1.
    for (int i = 0; i < condicoes.size(); ++i) {
        const double x = i < 5 ? 70 : 105;
        const double y = 40 + (i % 5) * 5.4;
        const bool marcada = CondicaoMarcada(os, condicoes.at(i));
        b.marcacao(QRectF(x, y, 3.5, 3.5), marcada);
        // At x = 105, the label starts at 109.5 and its 30 mm width ends at 139.5, the edge of the
        // half.
        b.texto(x + 4.5, y - 0.1, 30, 3.8, condicoes.at(i).rotulo,
                TFonte(QStringLiteral("Arial"), 7.5, marcada ? TFonte::Negrito : TFonte::Normal));
    }
    return b;
}

TBanda Cabecalho()
{
    const TFonte negrito(QStringLiteral("Arial"), 8, TFonte::Negrito);
    TBanda b(6);
    b.texto(1, 1, 100, 4, QStringLiteral("Defeito apresentado | Laudo (serviço executado)"), negrito);
    b.texto(100, 1, LarguraMetade - 101, 4, QStringLiteral("Valor"), negrito, Qt::AlignRight);
    // The rules at y = 0 and y = 6 frame the 6 mm band, which has no borders of its own.
    b.linhaHorizontal(0, 0, LarguraMetade);
    b.linhaHorizontal(0, 6, LarguraMetade);
    return b;
}

// Textos longos quebram e a linha cresce; a linha de baixo acompanha.
TBanda Detalhe(const QSqlRecord& linha)
{
    const TFonte normal(QStringLiteral("Arial"), 8);
    TBanda b(5);
    // DuasMetades ORs crescer, so the joined row grows as a whole. Both halves get the same text,
    // so they grow alike.
    b.crescer = true;
    b.bordas = TBanda::BordaBase;
    b.memo(1, 0.5, 57, 4, TextoDoCampo(linha, "DEFEITO"), normal);
    b.memo(60, 0.5, 57, 4, TextoDoCampo(linha, "SERVICO_EXECUTADO"), normal);
    b.texto(118, 0.5, LarguraMetade - 119, 4, DinheiroDoCampo(linha, "VALOR"), normal, Qt::AlignRight);
    return b;
}

// O que as duas metades do sumário têm igual: o total, a garantia da OS retirada e os termos.
TBanda SumarioComum(const QSqlRecord& os, const TEmpresa& empresa)
{
    const double W = LarguraMetade;
    TBanda b(74);
    // When TextoGarantiaDaOS returns empty, the warranty line is left out and 0–58 mm stays blank.
    const QString garantia = TextoGarantiaDaOS(os, empresa);
    if (!garantia.isEmpty())
        b.texto(0, 1.5, 58, 5, garantia, TFonte(QStringLiteral("Arial"), 9, TFonte::Negrito));
    b.texto(60, 1.5, 45, 5, QStringLiteral("Valor total :"), TFonte(QStringLiteral("Arial"), 9), Qt::AlignRight);
    b.texto(105, 0, W - 106, 6.5, DinheiroDoCampo(os, "VALOR_TOTAL"), TFonte(QStringLiteral("Arial Black"), 12),
            Qt::AlignRight | Qt::AlignVCenter);
    // The terms fill y = 8 to 42. Each copy adds its own content from y = 43 on, inside the 74 mm
    // height.
    b.memo(0, 8, W, 34, Termos(empresa.var_DIAS_GARANTIA).join(QLatin1Char('\n')), TFonte(QStringLiteral("Arial"), 6.5),
           Qt::AlignHCenter);
    return b;
}

TBanda SumarioEsquerda(const QSqlRecord& os, const TEmpresa& empresa)
{
    const double W = LarguraMetade;
    TBanda b = SumarioComum(os, empresa);
    const TFonte negrito(QStringLiteral("Arial"), 8, TFonte::Negrito);
    b.quadro(QRectF(0, 43, W, 10), CorPrata(), false);
    // Each grey box (43–53, 54.5–63.5 and 65–71.5) gets text over the same rectangle, centred both
    // ways.
    b.memo(2, 43, W - 4, 10, TextoAutorizacaoDescarte(os), negrito, Qt::AlignHCenter | Qt::AlignVCenter);
    b.quadro(QRectF(0, 54.5, W, 9), CorPrata(), false);
    b.texto(0, 54.5, W, 9, QStringLiteral("ATENÇÃO"), TFonte(QStringLiteral("Arial"), 16, TFonte::Negrito),
            Qt::AlignHCenter | Qt::AlignVCenter);
    b.quadro(QRectF(0, 65, W, 6.5), CorPrata(), false);
    b.texto(0, 65, W, 6.5, QStringLiteral("O APARELHO SERÁ ENTREGUE SOMENTE COM A APRESENTAÇÃO DESTA VIA"), negrito,
            Qt::AlignHCenter | Qt::AlignVCenter);
    // na via do cliente, o QR do que falta pagar (sem chave PIX ou nada a pagar, nada muda)
    const QString pix = PayloadPixDaOS(os, empresa);
    // The band is lengthened by what MontarBlocoPix returns, plus 2 mm; the block starts 1 mm
    // below the old 74 mm bottom. Only the left copy gets it.
    if (!pix.isEmpty())
        b.altura += MontarBlocoPix(b, 0, b.altura + 1, 30, pix, ValorDevidoDaOS(os), 70) + 2;
    return b;
}

// A via da loja: a declaração e o nome do cliente, onde ele assina.
TBanda SumarioDireita(const QSqlRecord& os, const TEmpresa& empresa)
{
    const double W = LarguraMetade;
    TBanda b = SumarioComum(os, empresa);
    b.memo(0, 43, W, 8,
           QStringLiteral("Declaro estar ciente de que meu aparelho foi entregue na assistência e responsabilizo-me "
                          "pela procedência do mesmo"),
           TFonte(QStringLiteral("Arial"), 8, TFonte::Negrito), Qt::AlignHCenter);
    b.memo(0, 51.5, W, 9, TextoAutorizacaoDescarte(os), TFonte(QStringLiteral("Arial Black"), 8), Qt::AlignHCenter);
    // The signature rule runs from 20 to 119.5 mm at y = 68. The name under it ends at 73 mm,
    // inside the 74 mm band.
    b.linhaHorizontal(20, 68, W - 40);
    b.texto(0, 68.5, W, 4.5, TextoDoCampo(os, "NOME"), TFonte(QStringLiteral("Arial"), 9, TFonte::Negrito),
            Qt::AlignHCenter);
    return b;
}

TBanda Rodape(const TEmpresa& empresa)
{
    TBanda b(5);
    b.texto(0, 0.5, LarguraMetade, 4,
            empresa.var_Endereco + QStringLiteral(" - ") + empresa.var_Bairro + QStringLiteral(" - ") +
                empresa.var_Cidade,
            TFonte(QStringLiteral("Arial"), 8, TFonte::Negrito), Qt::AlignHCenter);
    return b;
}
} // namespace

// Margins of 5, 5, 5 and 1 on landscape A4 leave 297 − 10 = 287 mm of width, the width the half
// constants assume.
TRelatorio RelatorioOS(const QVector<QSqlRecord>& linhas, const TEmpresa& empresa)
{
    TRelatorio rel;
    rel.nome = QStringLiteral("QRP_OS");
    rel.papel = PapelA4;
    rel.paisagem = true;
    rel.margens = QMarginsF(5, 5, 5, 1);
    // With no rows, os is an empty record: the header and the summary read empty fields, and the
    // detail has no lines.
    const QSqlRecord os = linhas.isEmpty() ? QSqlRecord() : linhas.first();

    // logo que não existe (ou não é figura) deixa o espaço vazio, sem aviso
    QImage logo;
    // The path must name an existing file. A failed load leaves logo null, and Titulo then skips
    // the figure.
    if (!empresa.var_LOGO.isEmpty() && QFileInfo(empresa.var_LOGO).isFile())
        logo.load(empresa.var_LOGO);

    const TBanda titulo = Titulo(os, empresa, logo);
    rel.titulo = DuasMetades(titulo, titulo);
    const TBanda cabecalho = Cabecalho();
    rel.cabecalho = DuasMetades(cabecalho, cabecalho);
    // Built for each row at pagination. The lambda captures nothing, and definirDetalhe keeps its
    // own copy of the rows.
    rel.definirDetalhe(linhas, [](const QSqlRecord& linha) {
        const TBanda metade = Detalhe(linha);
        return DuasMetades(metade, metade);
    });
    // The only part where the halves differ: the customer's copy on the left and the shop's copy
    // on the right.
    rel.sumario = DuasMetades(SumarioEsquerda(os, empresa), SumarioDireita(os, empresa));
    const TBanda rodape = Rodape(empresa);
    rel.rodape = DuasMetades(rodape, rodape);
    return rel;
}
