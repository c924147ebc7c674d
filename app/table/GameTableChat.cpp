// The online table's chat: its button in the column and its dialog.

#include "app/table/ChatPanel.h"
#include "app/table/GameTableView.h"
#include "core/protocol/CommandNames.h"
#include "core/protocol/LobbyMessages.h"
#include "app/table/PlayerView.h"
#include "app/widgets/Button.h"

namespace tessaland {

void GameTableView::initChat() {
  if (chatPanel || state().mode != TableState::MULTIPLAYER) return;
  chatPanel = std::make_shared<ChatPanel>(
      app(),
      [this] {
        chatPanel->hide();
        showAll();
      },
      [this](const std::string& text) { sendGame(cmd::ROOM_MESSAGE, {{msg::MESSAGE, text}}); });
  // With the table's other dialogs, which go when the table goes.
  if (dialogLayer_) {
    dialogLayer_->addChild(chatPanel);
  } else {
    overlay().addChild(chatPanel);
  }
  chatButton = Button::fromTextures(textures(), "chat_up", {}, {}, "chat_btn");
  chatButton->onPress = [this] {
    if (destroyed) return;
    hideAll();
    chatPanel->show();
  };
  otherButtons->addChild(chatButton);
  layOut();
}

void GameTableView::chatMessage(int senderID, const std::string& text) {
  const PlayerVO* sender = findPlayer(senderID);
  if (chatPanel) chatPanel->addMessage(sender ? sender->username : std::string(), text);
  if (chatPanel && chatPanel->shown()) return;
  if (PlayerView* panel = getPlayerViewByID(senderID)) panel->showChatBaloon(text);
}

}  // namespace tessaland
