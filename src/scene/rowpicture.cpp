#include "rowpicture.h"

#include <QQuickWindow>
#include <QSGDynamicTexture>
#include <QSGImageNode>
#include <QSGTextureProvider>

namespace {

// Brings the texture up to date before the frame is drawn, whichever node the
// renderer prepares first, and has the picture drawn again: the row's new
// values are in the same frame as their texture.
class PictureNode : public QSGNode
{
public:
    explicit PictureNode(QSGImageNode *image)
        : m_image(image)
    {
        setFlag(UsePreprocess);
        appendChildNode(image);
    }

    QSGImageNode *image() const { return m_image; }

    void preprocess() override
    {
        if (auto *texture = qobject_cast<QSGDynamicTexture *>(m_image->texture()))
            texture->updateTexture();
        m_image->markDirty(QSGNode::DirtyMaterial);
    }

private:
    QSGImageNode *m_image;
};

} // namespace

RowPicture::RowPicture(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

QQuickItem *RowPicture::source() const
{
    return m_source;
}

void RowPicture::setSource(QQuickItem *source)
{
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
    update();
}

// A new texture of the provider is drawn at the next frame.
void RowPicture::followProvider(QSGTextureProvider *provider)
{
    if (provider == m_provider)
        return;
    if (m_provider)
        disconnect(m_provider, nullptr, this, nullptr);
    m_provider = provider;
    if (provider)
        connect(provider, &QSGTextureProvider::textureChanged, this, &QQuickItem::update,
                Qt::QueuedConnection);
}

QSGNode *RowPicture::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    QSGTextureProvider *provider =
        m_source && m_source->isTextureProvider() ? m_source->textureProvider() : nullptr;
    followProvider(provider);
    QSGTexture *texture = provider ? provider->texture() : nullptr;
    if (!texture || width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    auto *node = static_cast<PictureNode *>(oldNode);
    if (!node) {
        QSGImageNode *image = window()->createImageNode();
        image->setFiltering(QSGTexture::Nearest);
        image->setOwnsTexture(false);
        node = new PictureNode(image);
    }
    QSGImageNode *image = node->image();
    image->setTexture(texture);
    image->setRect(QRectF(0, 0, width(), height()));
    image->setSourceRect(QRectF(QPointF(0, 0), texture->textureSize()));
    return node;
}
