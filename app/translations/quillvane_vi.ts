<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi_VN">
<context>
    <name>EnvironmentVocabulary</name>
    <message>
        <source>Development</source>
        <translation>Phát triển</translation>
    </message>
    <message>
        <source>Staging</source>
        <translation>Thử nghiệm</translation>
    </message>
    <message>
        <source>Production</source>
        <translation>Sản xuất</translation>
    </message>
</context>
<context>
    <name>ErrorDescription</name>
    <message>
        <source>The item could not be found.</source>
        <translation>Không tìm thấy mục này.</translation>
    </message>
    <message>
        <source>The secret value could not be found.</source>
        <translation>Không tìm thấy giá trị bí mật.</translation>
    </message>
    <message>
        <source>Can&apos;t write %1: %2</source>
        <translation>Không thể ghi %1: %2</translation>
    </message>
    <message>
        <source>The operation failed.</source>
        <translation>Thao tác không thành công.</translation>
    </message>
</context>
<context>
    <name>FieldLabel</name>
    <message>
        <source>Service</source>
        <translation>Dịch vụ</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Environment</source>
        <translation>Môi trường</translation>
    </message>
    <message>
        <source>Account ID</source>
        <translation>Mã tài khoản</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Khóa</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Ghi chú</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Tên người dùng</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mật khẩu</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Máy chủ</translation>
    </message>
    <message>
        <source>Public Key</source>
        <translation>Khóa công khai</translation>
    </message>
    <message>
        <source>Private Key</source>
        <translation>Khóa riêng</translation>
    </message>
    <message>
        <source>Passphrase</source>
        <translation>Cụm mật khẩu</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Ghi chú</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Tài khoản</translation>
    </message>
    <message>
        <source>Codes</source>
        <translation>Mã</translation>
    </message>
</context>
<context>
    <name>HotKey</name>
    <message>
        <source>Key %1</source>
        <translation>Phím %1</translation>
    </message>
</context>
<context>
    <name>KindVocabulary</name>
    <message>
        <source>API Keys</source>
        <translation>Khóa API</translation>
    </message>
    <message>
        <source>Logins</source>
        <translation>Đăng nhập</translation>
    </message>
    <message>
        <source>SSH Keys</source>
        <translation>Khóa SSH</translation>
    </message>
    <message>
        <source>.env Sets</source>
        <translation>Bộ .env</translation>
    </message>
    <message>
        <source>Secure Notes</source>
        <translation>Ghi chú bảo mật</translation>
    </message>
    <message>
        <source>Recovery Codes</source>
        <translation>Mã khôi phục</translation>
    </message>
    <message>
        <source>API Key</source>
        <translation>Khóa API</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Đăng nhập</translation>
    </message>
    <message>
        <source>SSH Key</source>
        <translation>Khóa SSH</translation>
    </message>
    <message>
        <source>.env Set</source>
        <translation>Bộ .env</translation>
    </message>
    <message>
        <source>Secure Note</source>
        <translation>Ghi chú bảo mật</translation>
    </message>
    <message>
        <source>Recovery Codes</source>
        <comment>one item of that kind</comment>
        <translation>Mã khôi phục</translation>
    </message>
</context>
<context>
    <name>LoginItemManager</name>
    <message>
        <source>Can&apos;t create the folder %1.</source>
        <translation>Không tạo được thư mục %1.</translation>
    </message>
    <message>
        <source>Can&apos;t write %1: %2</source>
        <translation>Không ghi được %1: %2</translation>
    </message>
    <message>
        <source>Can&apos;t remove %1: %2</source>
        <translation>Không xóa được %1: %2</translation>
    </message>
</context>
<context>
    <name>ProjectColor</name>
    <message>
        <source>Gray</source>
        <translation>Xám</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Xanh dương</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Xanh lá</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Cam</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Đỏ</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Tím</translation>
    </message>
</context>
<context>
    <name>RelativeTimeText</name>
    <message numerus="yes">
        <source>%n seconds ago</source>
        <translation>
            <numerusform>%n giây trước</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes ago</source>
        <translation>
            <numerusform>%n phút trước</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hours ago</source>
        <translation>
            <numerusform>%n giờ trước</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days ago</source>
        <translation>
            <numerusform>%n ngày trước</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n weeks ago</source>
        <translation>
            <numerusform>%n tuần trước</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n months ago</source>
        <translation>
            <numerusform>%n tháng trước</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n years ago</source>
        <translation>
            <numerusform>%n năm trước</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n seconds</source>
        <translation>
            <numerusform>sau %n giây nữa</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n minutes</source>
        <translation>
            <numerusform>sau %n phút nữa</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n hours</source>
        <translation>
            <numerusform>sau %n giờ nữa</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n days</source>
        <translation>
            <numerusform>sau %n ngày nữa</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n weeks</source>
        <translation>
            <numerusform>sau %n tuần nữa</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n months</source>
        <translation>
            <numerusform>sau %n tháng nữa</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n years</source>
        <translation>
            <numerusform>sau %n năm nữa</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>hôm qua</translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation>ngày mai</translation>
    </message>
    <message>
        <source>last week</source>
        <translation>tuần trước</translation>
    </message>
    <message>
        <source>next week</source>
        <translation>tuần sau</translation>
    </message>
    <message>
        <source>last month</source>
        <translation>tháng trước</translation>
    </message>
    <message>
        <source>next month</source>
        <translation>tháng sau</translation>
    </message>
    <message>
        <source>last year</source>
        <translation>năm ngoái</translation>
    </message>
    <message>
        <source>next year</source>
        <translation>năm sau</translation>
    </message>
    <message>
        <source>now</source>
        <translation>bây giờ</translation>
    </message>
</context>
<context>
    <name>SidebarVocabulary</name>
    <message>
        <source>All Items</source>
        <translation>Tất cả mục</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Yêu thích</translation>
    </message>
    <message>
        <source>Recently Used</source>
        <translation>Dùng gần đây</translation>
    </message>
    <message>
        <source>Expiring Soon</source>
        <translation>Sắp hết hạn</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Thùng rác</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Cài đặt</translation>
    </message>
</context>
<context>
    <name>StartupAlert</name>
    <message>
        <source>Quillvane can&apos;t open the vault</source>
        <translation>Quillvane không mở được kho bí mật</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Thoát</translation>
    </message>
</context>
<context>
    <name>ThemePreference</name>
    <message>
        <source>System</source>
        <translation>Hệ thống</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Sáng</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Tối</translation>
    </message>
</context>
<context>
    <name>VaultSealerChoice</name>
    <message>
        <source>unlock your vault</source>
        <translation>mở khóa kho bí mật của bạn</translation>
    </message>
    <message>
        <source>This computer has no TPM 2.0 security chip that Quillvane can use. Quillvane keeps its vault key in that chip.</source>
        <translation>Máy tính này không có chip bảo mật TPM 2.0 nào mà Quillvane dùng được. Quillvane giữ khóa của kho bí mật trong chip đó.</translation>
    </message>
    <message>
        <source>Can&apos;t access the TPM master key: %1</source>
        <translation>Không truy cập được khóa chủ trong TPM: %1</translation>
    </message>
</context>
<context>
    <name>quillvane::AppTrayIcon</name>
    <message>
        <source>Quillvane — locked</source>
        <translation>Quillvane — đã khóa</translation>
    </message>
    <message>
        <source>Quillvane — unlocked</source>
        <translation>Quillvane — đã mở khóa</translation>
    </message>
    <message>
        <source>Show Quillvane</source>
        <translation>Hiện Quillvane</translation>
    </message>
    <message>
        <source>Unlock…</source>
        <translation>Mở khóa…</translation>
    </message>
    <message>
        <source>Lock Now</source>
        <translation>Khóa ngay</translation>
    </message>
    <message>
        <source>Quit Quillvane</source>
        <translation>Thoát Quillvane</translation>
    </message>
</context>
<context>
    <name>quillvane::BackupManager</name>
    <message>
        <source>This backup uses format version %L1, which this app can&apos;t read.</source>
        <translation>Bản sao lưu này dùng định dạng phiên bản %L1, ứng dụng này không đọc được.</translation>
    </message>
    <message>
        <source>That is not a Quillvane backup file.</source>
        <translation>Đó không phải là tệp sao lưu của Quillvane.</translation>
    </message>
    <message>
        <source>Wrong passphrase, or the file is damaged.</source>
        <translation>Sai cụm mật khẩu, hoặc tệp đã bị hỏng.</translation>
    </message>
    <message>
        <source>The passphrase must be at least %L1 characters.</source>
        <translation>Cụm mật khẩu phải có ít nhất %L1 ký tự.</translation>
    </message>
    <message>
        <source>Can&apos;t read %1: %2</source>
        <translation>Không đọc được %1: %2</translation>
    </message>
    <message>
        <source>Can&apos;t write %1: %2</source>
        <translation>Không ghi được %1: %2</translation>
    </message>
    <message>
        <source>Can&apos;t list the folder %1: %2</source>
        <translation>Không liệt kê được thư mục %1: %2</translation>
    </message>
    <message>
        <source>Can&apos;t delete %1: %2</source>
        <translation>Không xóa được %1: %2</translation>
    </message>
    <message>
        <source>The backup&apos;s contents could not be read (%1).</source>
        <translation>Không đọc được nội dung của bản sao lưu (%1).</translation>
    </message>
    <message>
        <source>The backup folder is no longer accessible. Choose it again.</source>
        <translation>Không còn truy cập được thư mục sao lưu. Hãy chọn lại thư mục.</translation>
    </message>
    <message>
        <source>Backed up to %1/%2.</source>
        <translation>Đã sao lưu vào %1/%2.</translation>
    </message>
    <message>
        <source>Use This Folder</source>
        <translation>Dùng thư mục này</translation>
    </message>
    <message>
        <source>Quillvane backups (%1)</source>
        <translation>Bản sao lưu Quillvane (%1)</translation>
    </message>
    <message numerus="yes">
        <source>Exported %Ln items to %1.</source>
        <translation>
            <numerusform>Đã xuất %Ln mục vào %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Imported %Ln items, skipped %L1 that were newer here.</source>
        <translation>
            <numerusform>Đã nhập %Ln mục, bỏ qua %L1 mục mới hơn ở đây.</numerusform>
        </translation>
    </message>
    <message>
        <source>The backup failed for an unknown reason.</source>
        <translation>Sao lưu không thành công vì một lý do không rõ.</translation>
    </message>
</context>
<context>
    <name>quillvane::ExpiryNotifier</name>
    <message>
        <source>Expires today. Rotate it in Quillvane.</source>
        <translation>Hết hạn hôm nay. Hãy thay mới trong Quillvane.</translation>
    </message>
    <message>
        <source>Expires tomorrow.</source>
        <translation>Hết hạn vào ngày mai.</translation>
    </message>
    <message numerus="yes">
        <source>Expires in %n days.</source>
        <translation>
            <numerusform>Hết hạn sau %n ngày.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillvane::FreedesktopNotifications</name>
    <message>
        <source>Open</source>
        <translation>Mở</translation>
    </message>
</context>
<context>
    <name>quillvane::GlobalShortcut</name>
    <message>
        <source>This desktop offers no global shortcuts to applications.</source>
        <translation>Môi trường máy tính này không cho ứng dụng dùng phím tắt toàn cục.</translation>
    </message>
</context>
<context>
    <name>quillvane::HotKeyManager</name>
    <message>
        <source>To open quick search from anywhere, add a custom keyboard shortcut in the desktop&apos;s settings that runs:
%1</source>
        <translation>Để mở tìm nhanh từ bất cứ đâu, hãy thêm một phím tắt tùy chỉnh trong phần cài đặt của môi trường máy tính để chạy lệnh:
%1</translation>
    </message>
</context>
<context>
    <name>quillvane::HotKeyRecorder</name>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>Another app already uses this shortcut, so it does nothing here. Choose a different one.</source>
        <translation>Một ứng dụng khác đã dùng phím tắt này nên ở đây nó không có tác dụng. Hãy chọn phím tắt khác.</translation>
    </message>
    <message>
        <source>Press keys…</source>
        <translation>Nhấn phím…</translation>
    </message>
</context>
<context>
    <name>quillvane::ItemActions</name>
    <message>
        <source>No unused codes left.</source>
        <translation>Không còn mã nào chưa dùng.</translation>
    </message>
    <message>
        <source>“%1” is larger than 1 MiB, so it was not opened.</source>
        <translation>“%1” lớn hơn 1 MiB nên không được mở.</translation>
    </message>
    <message>
        <source>“%1” is not UTF-8 text, so it was not opened.</source>
        <translation>“%1” không phải văn bản UTF-8 nên không được mở.</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tất cả tệp (*)</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Tệp văn bản (*.txt)</translation>
    </message>
</context>
<context>
    <name>quillvane::ItemFormModel</name>
    <message>
        <source>The current values were not loaded, so this form can&apos;t save anything, not even its other fields. Close it and open the item again.</source>
        <translation>Không tải được các giá trị hiện tại nên biểu mẫu này không thể lưu gì, kể cả các trường khác. Hãy đóng và mở lại mục.</translation>
    </message>
    <message>
        <source>The current values could not be loaded (%1), so this form can&apos;t save anything, not even its other fields. Close it and open the item again.</source>
        <translation>Không thể tải các giá trị hiện tại (%1) nên biểu mẫu này không thể lưu gì, kể cả các trường khác. Hãy đóng và mở lại mục.</translation>
    </message>
    <message>
        <source>Choose a kind.</source>
        <translation>Hãy chọn một loại.</translation>
    </message>
    <message>
        <source>A title is required.</source>
        <translation>Cần có tiêu đề.</translation>
    </message>
    <message>
        <source>Add at least one recovery code.</source>
        <translation>Hãy thêm ít nhất một mã khôi phục.</translation>
    </message>
    <message>
        <source>Add at least one KEY=VALUE line.</source>
        <translation>Hãy thêm ít nhất một dòng KEY=VALUE.</translation>
    </message>
    <message>
        <source>%1 is required.</source>
        <translation>Cần có %1.</translation>
    </message>
</context>
<context>
    <name>quillvane::ItemListModel</name>
    <message>
        <source>none left</source>
        <translation>không còn mã nào</translation>
    </message>
    <message>
        <source>%L1 left</source>
        <translation>còn %L1</translation>
    </message>
</context>
<context>
    <name>quillvane::MainWindow</name>
    <message>
        <source>try-out: software TPM</source>
        <translation>dùng thử: TPM phần mềm</translation>
    </message>
</context>
<context>
    <name>quillvane::PortalGlobalShortcut</name>
    <message>
        <source>Show the quick-search panel</source>
        <translation>Hiện bảng tìm nhanh</translation>
    </message>
    <message>
        <source>The desktop did not allow this shortcut.</source>
        <translation>Môi trường máy tính không cho phép phím tắt này.</translation>
    </message>
    <message>
        <source>The desktop did not answer: %1</source>
        <translation>Môi trường máy tính không trả lời: %1</translation>
    </message>
</context>
<context>
    <name>quillvane::QuickSearchPanel</name>
    <message>
        <source>Quick Search</source>
        <translation>Tìm nhanh</translation>
    </message>
</context>
<context>
    <name>quillvane::QuickSearchView</name>
    <message>
        <source>Search secrets</source>
        <translation>Tìm bí mật</translation>
    </message>
    <message>
        <source>↩ copy</source>
        <translation>↩ sao chép</translation>
    </message>
    <message>
        <source>Ctrl+↩ open</source>
        <translation>Ctrl+↩ mở</translation>
    </message>
    <message>
        <source>Asks for your password on copy</source>
        <translation>Hỏi mật khẩu của bạn khi sao chép</translation>
    </message>
    <message>
        <source>No items yet</source>
        <translation>Chưa có mục nào</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Không có kết quả</translation>
    </message>
</context>
<context>
    <name>quillvane::SidebarViewModel</name>
    <message>
        <source>“%1” is already in use.</source>
        <translation>“%1” đã được dùng.</translation>
    </message>
    <message>
        <source>The name could not be changed.</source>
        <translation>Không thể đổi tên.</translation>
    </message>
</context>
<context>
    <name>quillvane::VaultSession</name>
    <message>
        <source>The vault could not be unlocked.</source>
        <translation>Không mở khóa được kho bí mật.</translation>
    </message>
</context>
<context>
    <name>quillvane::X11GlobalShortcut</name>
    <message>
        <source>No key of this keyboard types this shortcut.</source>
        <translation>Không phím nào trên bàn phím này gõ được phím tắt này.</translation>
    </message>
    <message>
        <source>Another application already uses this shortcut.</source>
        <translation>Một ứng dụng khác đã dùng phím tắt này.</translation>
    </message>
</context>
</TS>
